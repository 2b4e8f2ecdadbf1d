#pragma once

// The encoding a page declares in its first bytes, found as browsers find it before parsing: HTML's
// "prescan a byte stream to determine its encoding".

#include <cstddef>
#include <optional>
#include <string_view>

namespace net {

// Browsers look no further than this for a declaration; a tag that ends beyond it does not count.
inline constexpr std::size_t prescan_limit = 1024;

// The encoding that the first prescan_limit bytes declare: a UTF-16 XML declaration at the start
// (UTF-16LE or UTF-16BE), else the first <meta charset> or <meta http-equiv=content-type
// content="...charset=..."> outside comments whose label is known, else the encoding of an
// <?xml ... encoding="..."?> at the start. A declared UTF-16 is read as UTF-8 (bytes that declare
// it in ASCII are not UTF-16), and x-user-defined in a <meta> as windows-1252. Names are
// encoding_for_label's.
std::optional<std::string_view> prescan_encoding(std::string_view bytes);

// The encoding that a <meta> content attribute's value names after "charset=", bare or quoted
// ("extracting a character encoding from a meta element"), if any.
std::optional<std::string_view> encoding_of_meta_content(std::string_view content);

}  // namespace net
