#pragma once

#include <string>

#include "lookup/lookup_failure.h"
#include "net/http/web_request.h"

namespace lookup {

// Ends the lookup when the final answer has an error status (400 to 599).
inline void require_success(const net::response& answer) {
    if (answer.status >= 400 && answer.status <= 599)
        throw failure(failure_reason::http_status, "error status " + std::to_string(answer.status),
                      answer.status);
}

}  // namespace lookup
