#include "net/text_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

namespace net {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// --- UTF-8 -------------------------------------------------------------------------------------

// Length of the well-formed UTF-8 sequence at pos, or 0 with bad set to the length of its
// maximal ill-formed prefix (at least 1), which becomes a single U+FFFD as browsers do.
std::size_t utf8_sequence(std::string_view s, std::size_t pos, std::size_t& bad) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80) return 1;
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        const bool ok = pos + k < s.size() && at(pos + k) >= (k == 1 ? low : 0x80) &&
                        at(pos + k) <= (k == 1 ? high : 0xBF);
        if (!ok) {
            bad = k;
            return 0;
        }
    }
    return need + 1;
}

bool valid_utf8(std::string_view s) {
    std::size_t bad = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = utf8_sequence(s, pos, bad);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

std::string repair_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t bad = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = utf8_sequence(s, pos, bad);
        if (n == 0) {
            out += replacement;
            pos += bad;
        } else {
            out.append(s.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

// --- iconv -------------------------------------------------------------------------------------

struct iconv_closer {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using converter = std::unique_ptr<void, iconv_closer>;

// An iconv_t may not be shared between threads, so each thread keeps its own, one per charset.
// Null when iconv does not know the charset.
iconv_t converter_for(const std::string& charset) {
    thread_local std::map<std::string, converter> cache;
    auto it = cache.find(charset);
    if (it == cache.end()) {
        iconv_t cd = iconv_open("UTF-8", charset.c_str());
        converter owned(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
        it = cache.emplace(charset, std::move(owned)).first;
    }
    if (!it->second) return nullptr;
    iconv_t cd = static_cast<iconv_t>(it->second.get());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    return cd;
}

// Bytes that windows-1252 leaves undefined but browsers pass on as the C1 control of that value.
bool cp1252_gap(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Whether the character at `in` converts on its own, in which case the sequence that iconv just
// rejected lay before it and was already consumed. Leaves the converter in its initial state.
bool consumed_the_bad_sequence(iconv_t cd, char* in, std::size_t in_left) {
    char probe[16];
    char* dst = probe;
    std::size_t dst_left = sizeof probe;
    char* from = in;
    std::size_t left = std::min<std::size_t>(in_left, 4);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &from, &left, &dst, &dst_left);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return dst != probe;
}

std::string convert(iconv_t cd, std::string_view bytes, const std::string& charset) {
    // UTF-16 is skipped a code unit at a time so that one bad unit does not shift the rest.
    const std::size_t unit = charset.starts_with("UTF-16") ? 2 : 1;
    std::string out;
    std::string buffer(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    const auto drain = [&](char* dst_end) { out.append(buffer.data(), dst_end - buffer.data()); };
    while (in_left > 0) {
        char* dst = buffer.data();
        std::size_t dst_left = buffer.size();
        const std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        const int error = errno;
        drain(dst);
        if (r != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // glibc's CP949 can reject a pair after consuming it, leaving `in` on the next character.
        if (in_left == 0 || (unit == 1 && consumed_the_bad_sequence(cd, in, in_left))) {
            out += replacement;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut short at the end: replace one unit and go on.
        const auto c = static_cast<unsigned char>(*in);
        if (charset == "CP1252" && cp1252_gap(c)) {
            out += static_cast<char>(0xC2);
            out += static_cast<char>(c);
        } else {
            out += replacement;
        }
        const std::size_t skip = std::min(unit, in_left);
        in += skip;
        in_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Return to the initial shift state, which may write a closing sequence (ISO-2022-JP).
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    drain(dst);
    return out;
}

// --- the order of rules ------------------------------------------------------------------------

std::optional<std::string> charset_from_bom(std::string_view& bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return "UTF-8";
    }
    if (bytes.starts_with("\xFE\xFF")) {
        bytes.remove_prefix(2);
        return "UTF-16BE";
    }
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        return "UTF-16LE";
    }
    return std::nullopt;
}

bool ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value after "charset" in a tag, quoted or bare: covers both <meta charset=x> and
// <meta http-equiv=Content-Type content="text/html; charset=x">.
std::optional<std::string> charset_in_tag(std::string_view tag) {
    for (std::size_t at = tag.find("charset"); at != std::string_view::npos;
         at = tag.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < tag.size() && ascii_space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && ascii_space(tag[i])) ++i;
        std::size_t end = i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char q = tag[i++];
            end = tag.find(q, i);
            if (end == std::string_view::npos) end = tag.size();
        } else {
            while (end < tag.size() && !ascii_space(tag[end]) &&
                   std::string_view(";\"'>/").find(tag[end]) == std::string_view::npos) {
                ++end;
            }
        }
        if (auto name = iconv_name_for_label(tag.substr(i, end - i))) return name;
    }
    return std::nullopt;
}

// A simple prescan of the first 1024 bytes for a <meta> that declares a charset; comments are
// skipped so a commented-out declaration does not count.
std::optional<std::string> charset_from_meta(std::string_view bytes) {
    std::string head(bytes.substr(0, 1024));
    for (char& c : head) c = lower(c);
    const std::string_view s = head;
    std::size_t pos = 0;
    while ((pos = s.find('<', pos)) != std::string_view::npos) {
        if (s.substr(pos).starts_with("<!--")) {
            const std::size_t close = s.find("-->", pos + 4);
            if (close == std::string_view::npos) return std::nullopt;
            pos = close + 3;
            continue;
        }
        const std::size_t close = std::min(s.find('>', pos), s.size());
        if (s.substr(pos).starts_with("<meta") && pos + 5 < s.size() &&
            (ascii_space(s[pos + 5]) || s[pos + 5] == '/')) {
            if (auto name = charset_in_tag(s.substr(pos + 5, close - pos - 5))) {
                // A page cannot declare itself UTF-16 from inside: its bytes would not be ASCII.
                if (name->starts_with("UTF-16")) return "UTF-8";
                return name;
            }
        }
        pos = close;
    }
    return std::nullopt;
}

}  // namespace

std::string to_utf8(std::string_view bytes, const std::string& iconv_charset) {
    if (iconv_charset == "UTF-8") return repair_utf8(bytes);
    iconv_t cd = converter_for(iconv_charset);
    // A charset that iconv lacks cannot happen for names from the label table; read as UTF-8.
    if (!cd) return repair_utf8(bytes);
    return convert(cd, bytes, iconv_charset);
}

std::string decode_body(std::string_view bytes, std::string_view content_type) {
    if (auto bom = charset_from_bom(bytes)) return to_utf8(bytes, *bom);
    if (auto label = charset_of_content_type(content_type)) {
        if (auto name = iconv_name_for_label(*label)) return to_utf8(bytes, *name);
    }
    if (auto name = charset_from_meta(bytes)) return to_utf8(bytes, *name);
    if (valid_utf8(bytes)) return std::string(bytes);
    return to_utf8(bytes, "CP949");
}

}  // namespace net
