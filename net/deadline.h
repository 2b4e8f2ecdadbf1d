#pragma once

#include <chrono>

namespace net {

using clock = std::chrono::steady_clock;

// The moment by which a request, or reading its answer, must be over, whatever else it is
// allowed. The default leaves only the request's own limits.
using deadline = clock::time_point;
inline constexpr deadline no_deadline = deadline::max();

}  // namespace net
