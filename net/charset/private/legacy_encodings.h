#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "net/charset/indexes.h"

namespace net {

// The decoders of the WHATWG Encoding Standard behind its encodings other than UTF-8 and UTF-16,
// which read from the standard's indexes (net/charset/indexes.h).
enum class decoder_kind {
    single_byte,
    x_user_defined,
    replacement,
    euc_kr,
    gb18030,
    big5,
    euc_jp,
    iso_2022_jp,
    shift_jis,
};

struct table_encoding {
    std::string_view name;  // as the standard spells it
    decoder_kind decoder;
    charset_indexes::single_byte_index index = {};  // for single_byte only
};

inline constexpr auto table_encodings = [] {
    using enum decoder_kind;
    using i = charset_indexes::single_byte_index;
    return std::to_array<table_encoding>({
        {"IBM866", single_byte, i::ibm866},
        {"ISO-8859-2", single_byte, i::iso_8859_2},
        {"ISO-8859-3", single_byte, i::iso_8859_3},
        {"ISO-8859-4", single_byte, i::iso_8859_4},
        {"ISO-8859-5", single_byte, i::iso_8859_5},
        {"ISO-8859-6", single_byte, i::iso_8859_6},
        {"ISO-8859-7", single_byte, i::iso_8859_7},
        {"ISO-8859-8", single_byte, i::iso_8859_8},
        {"ISO-8859-8-I", single_byte, i::iso_8859_8},  // the same bytes, read in logical order
        {"ISO-8859-10", single_byte, i::iso_8859_10},
        {"ISO-8859-13", single_byte, i::iso_8859_13},
        {"ISO-8859-14", single_byte, i::iso_8859_14},
        {"ISO-8859-15", single_byte, i::iso_8859_15},
        {"ISO-8859-16", single_byte, i::iso_8859_16},
        {"KOI8-R", single_byte, i::koi8_r},
        {"KOI8-U", single_byte, i::koi8_u},
        {"macintosh", single_byte, i::macintosh},
        {"windows-874", single_byte, i::windows_874},
        {"windows-1250", single_byte, i::windows_1250},
        {"windows-1251", single_byte, i::windows_1251},
        {"windows-1252", single_byte, i::windows_1252},
        {"windows-1253", single_byte, i::windows_1253},
        {"windows-1254", single_byte, i::windows_1254},
        {"windows-1255", single_byte, i::windows_1255},
        {"windows-1256", single_byte, i::windows_1256},
        {"windows-1257", single_byte, i::windows_1257},
        {"windows-1258", single_byte, i::windows_1258},
        {"x-mac-cyrillic", single_byte, i::x_mac_cyrillic},
        {"GBK", gb18030},  // GBK's decoder is gb18030's
        {"gb18030", gb18030},
        {"Big5", big5},
        {"EUC-JP", euc_jp},
        {"ISO-2022-JP", iso_2022_jp},
        {"Shift_JIS", shift_jis},
        {"EUC-KR", euc_kr},
        {"replacement", replacement},
        {"x-user-defined", x_user_defined},
    });
}();

constexpr const table_encoding* find_table_encoding(std::string_view name) {
    for (const table_encoding& e : table_encodings) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Compares names rather than a pointer with null: GCC's UndefinedBehaviorSanitizer makes the
// address of a table entry a non-constant expression, which would break the label table's check.
constexpr bool has_table_encoding(std::string_view name) {
    return std::any_of(table_encodings.begin(), table_encodings.end(),
                       [name](const table_encoding& e) { return e.name == name; });
}

// Decodes bytes in one of the encodings above, named as the standard names it, to UTF-8; nothing
// for any other name.
std::optional<std::string> table_to_utf8(std::string_view bytes, std::string_view encoding);

}  // namespace net
