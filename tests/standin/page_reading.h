#pragma once

// Reads the stand-in's pages the way the client cuts them, with plain string searches: the
// pages are generated, so their markup is regular enough for that.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace page_reading {

// What stands between each `open` and the next `close`, in order.
inline std::vector<std::string> between_all(std::string_view text, std::string_view open,
                                            std::string_view close) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = text.find(open, at)) != std::string_view::npos) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string_view::npos) break;
        out.emplace_back(text.substr(at, end - at));
        at = end + close.size();
    }
    return out;
}

inline std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// Markup less its tags (the stand-in writes no entities in the data set's text).
inline std::string text_of(std::string_view html) {
    std::string out;
    bool in_tag = false;
    for (char c : html) {
        if (c == '<') in_tag = true;
        if (!in_tag) out += c;
        if (c == '>') in_tag = false;
    }
    return out;
}

// The value of the first attribute `name="…"` in the markup.
inline std::string attribute(std::string_view html, std::string_view name) {
    const auto values = between_all(html, std::string(name) + "=\"", "\"");
    return values.empty() ? std::string() : values.front();
}

// Code points of UTF-8 text.
inline std::vector<std::string> code_points(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Characters [from, to) of UTF-8 text; empty when to <= from.
inline std::string cut(std::string_view s, std::ptrdiff_t from, std::ptrdiff_t to) {
    const auto cps = code_points(s);
    std::string out;
    for (std::ptrdiff_t i = from; i < to && i < static_cast<std::ptrdiff_t>(cps.size()); ++i) {
        out += cps[static_cast<std::size_t>(i)];
    }
    return out;
}

inline std::string drop_first(std::string_view s, std::ptrdiff_t n) {
    return cut(s, n, static_cast<std::ptrdiff_t>(code_points(s).size()));
}

// The client's c_code cut of an onclick text: from two characters after the first "'," up to,
// not including, the character just before the first ";".
inline std::string c_code_cut(std::string_view onclick) {
    const auto cps = code_points(onclick);
    std::ptrdiff_t p1 = -1;
    std::ptrdiff_t p2 = -1;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (p1 < 0 && cps[i] == "'" && i + 1 < cps.size() && cps[i + 1] == ",") {
            p1 = static_cast<std::ptrdiff_t>(i);
        }
        if (p2 < 0 && cps[i] == ";") p2 = static_cast<std::ptrdiff_t>(i);
    }
    return cut(onclick, p1 + 2, p2 - 1);
}

}  // namespace page_reading
