#include "net/text_decoding.h"

#include <algorithm>
#include <optional>

#include "net/ascii.h"
#include "net/code_points.h"
#include "net/mime_type.h"
#include "net/table_decoding.h"
#include "net/utf16_decoding.h"
#include "net/utf8_writing.h"

namespace net {
namespace {

bool valid_utf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const code_points::sequence at = code_points::sequence_at(s, pos);
        if (!at.well_formed) return false;
        pos += at.length;
    }
    return true;
}

std::string repair_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const code_points::sequence at = code_points::sequence_at(s, pos);
        if (at.well_formed) {
            out.append(s.substr(pos, at.length));
        } else {
            out += replacement_character;
        }
        pos += at.length;
    }
    return out;
}

// --- the order of rules ------------------------------------------------------------------------

std::optional<std::string_view> charset_from_bom(std::string_view& bytes) {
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

// The value after "charset" in a tag, quoted or bare: covers both <meta charset=x> and
// <meta http-equiv=Content-Type content="text/html; charset=x">.
std::optional<std::string_view> charset_in_tag(std::string_view tag) {
    for (std::size_t at = tag.find("charset"); at != std::string_view::npos;
         at = tag.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < tag.size() && ascii::is_space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && ascii::is_space(tag[i])) ++i;
        std::size_t end = i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char q = tag[i++];
            end = tag.find(q, i);
            if (end == std::string_view::npos) end = tag.size();
        } else {
            while (end < tag.size() && !ascii::is_space(tag[end]) &&
                   std::string_view(";\"'>/").find(tag[end]) == std::string_view::npos) {
                ++end;
            }
        }
        if (auto name = encoding_for_label(tag.substr(i, end - i))) return name;
    }
    return std::nullopt;
}

// A simple prescan of the first 1024 bytes for a <meta> that declares a charset; comments are
// skipped so a commented-out declaration does not count.
std::optional<std::string_view> charset_from_meta(std::string_view bytes) {
    const std::string head = ascii::to_lower(bytes.substr(0, 1024));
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
            (ascii::is_space(s[pos + 5]) || s[pos + 5] == '/')) {
            if (auto name = charset_in_tag(s.substr(pos + 5, close - pos - 5))) {
                // A page cannot declare itself UTF-16 from inside: its bytes would not be ASCII.
                if (name->starts_with("UTF-16")) return "UTF-8";
                // Nor x-user-defined, which HTML reads as windows-1252 when a page declares it.
                if (*name == "x-user-defined") return "windows-1252";
                return name;
            }
        }
        pos = close;
    }
    return std::nullopt;
}

}  // namespace

std::string to_utf8(std::string_view bytes, std::string_view encoding) {
    if (encoding == "UTF-16LE") return utf16_to_utf8(bytes, false);
    if (encoding == "UTF-16BE") return utf16_to_utf8(bytes, true);
    if (auto text = table_to_utf8(bytes, encoding)) return std::move(*text);
    return repair_utf8(bytes);
}

std::string decode_body(std::string_view bytes, std::string_view content_type) {
    if (auto bom = charset_from_bom(bytes)) return to_utf8(bytes, *bom);
    if (auto name = encoding_of_content_type(content_type)) return to_utf8(bytes, *name);
    if (auto name = charset_from_meta(bytes)) return to_utf8(bytes, *name);
    if (valid_utf8(bytes)) return std::string(bytes);
    return to_utf8(bytes, "EUC-KR");
}

}  // namespace net
