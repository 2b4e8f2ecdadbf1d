#pragma once

#include <optional>
#include <string_view>

namespace net {

// The encoding that a label names, as the WHATWG Encoding Standard resolves labels ("euc-kr" ->
// "EUC-KR", "latin1" -> "windows-1252", "gb2312" -> "GBK", "iso-2022-kr" -> "replacement"), or
// nothing for an unknown label. ASCII case and surrounding ASCII white space do not matter; any
// other character does, so a label in quotes names nothing, as in browsers.
std::optional<std::string_view> encoding_for_label(std::string_view label);

}  // namespace net
