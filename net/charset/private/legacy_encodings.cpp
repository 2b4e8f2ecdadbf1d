#include "net/charset/private/legacy_encodings.h"

#include "net/charset/private/legacy_decoders.h"

namespace net {

std::optional<std::string> table_to_utf8(std::string_view bytes, std::string_view encoding) {
    const table_encoding* e = find_table_encoding(encoding);
    if (!e) return std::nullopt;
    namespace d = legacy_decoders;
    switch (e->decoder) {
        case decoder_kind::single_byte:
            return d::single_byte(bytes, e->index);
        case decoder_kind::x_user_defined:
            return d::x_user_defined(bytes);
        case decoder_kind::replacement:
            return d::replacement(bytes);
        case decoder_kind::euc_kr:
            return d::euc_kr(bytes);
        case decoder_kind::gb18030:
            return d::gb18030(bytes);
        case decoder_kind::big5:
            return d::big5(bytes);
        case decoder_kind::euc_jp:
            return d::euc_jp(bytes);
        case decoder_kind::iso_2022_jp:
            return d::iso_2022_jp(bytes);
        case decoder_kind::shift_jis:
            return d::shift_jis(bytes);
    }
    return std::nullopt;
}

}  // namespace net
