#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

using fields = std::vector<std::pair<std::string, std::string>>;

// Query value encoding: UTF-8 bytes, A-Z a-z 0-9 - . _ ~ kept, every other byte %XX (upper hex).
std::string percent_encode(std::string_view value);

// Form encoding: as percent_encode, but a space becomes '+'.
std::string form_encode(std::string_view value);

// "k1=v1&k2=v2" with names and values encoded by percent_encode (for a query) or form_encode
// (for an application/x-www-form-urlencoded body), in the given order.
std::string query_string(const fields& pairs);
std::string form_body(const fields& pairs);

}  // namespace net
