#include "net/charset/decode_body.h"

#include <optional>

#include "net/charset/private/legacy_encodings.h"
#include "net/charset/private/meta_prescan.h"
#include "net/charset/private/mime_type.h"
#include "net/charset/private/utf16.h"
#include "net/text/code_points.h"
#include "net/text/utf8_writing.h"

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

}  // namespace

std::string decode_as(std::string_view bytes, std::string_view encoding) {
    if (encoding == "UTF-16LE") return utf16_to_utf8(bytes, false);
    if (encoding == "UTF-16BE") return utf16_to_utf8(bytes, true);
    if (auto text = table_to_utf8(bytes, encoding)) return std::move(*text);
    return repair_utf8(bytes);
}

std::string decode_body(std::string_view bytes, std::string_view content_type) {
    if (auto bom = charset_from_bom(bytes)) return decode_as(bytes, *bom);
    if (auto name = encoding_of_content_type(content_type)) return decode_as(bytes, *name);
    if (auto name = prescan_encoding(bytes)) return decode_as(bytes, *name);
    if (valid_utf8(bytes)) return std::string(bytes);
    return decode_as(bytes, "EUC-KR");
}

}  // namespace net
