#pragma once

#include <stdexcept>
#include <string>

namespace lookup {

// What only a lookup can tell; the request layer's and the markup queries' failures pass
// through the lookups as the net::failure they are.
enum class failure_reason {
    no_match,     // the search page held no character section
    http_status,  // the final answer had an error status (see failure::status)
};

struct failure : std::runtime_error {
    failure(failure_reason why, const std::string& detail, long http_status = 0)
        : std::runtime_error(detail), reason(why), status(http_status) {}
    failure_reason reason;
    long status;  // the HTTP status, for failure_reason::http_status
};

}  // namespace lookup
