#pragma once

#include <string>
#include <string_view>

namespace lookup {

// The public code of a character, made from its character id: each ASCII digit is mapped
// (1234567890 -> 8670124953), everything else passes unchanged, and a "-" goes before the last
// three code points ("-" first for three or fewer).
std::string make_c_code(std::string_view character_id);

}  // namespace lookup
