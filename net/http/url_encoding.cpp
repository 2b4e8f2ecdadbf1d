#include "net/http/url_encoding.h"

namespace net {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string encode(std::string_view value, bool space_as_plus) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else if (c == ' ' && space_as_plus) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string join(const fields& pairs, bool space_as_plus) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += encode(name, space_as_plus);
        out += '=';
        out += encode(value, space_as_plus);
    }
    return out;
}

}  // namespace

std::string percent_encode(std::string_view value) { return encode(value, false); }

std::string form_encode(std::string_view value) { return encode(value, true); }

std::string query_string(const fields& pairs) { return join(pairs, false); }

std::string form_body(const fields& pairs) { return join(pairs, true); }

}  // namespace net
