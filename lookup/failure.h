#pragma once

#include <stdexcept>
#include <string>

#include "net/failure.h"

namespace lookup {

// Why a lookup ended early: the request layer's and the markup queries' reasons, passed on as
// they are, and the two that only a lookup can tell.
enum class failure_reason {
    could_not_connect,
    timed_out,
    certificate_not_trusted,
    too_many_redirects,
    redirect_refused,
    body_too_large,
    transfer_broken,
    unreadable_page,
    no_match,     // the search page held no character section
    http_status,  // the final answer had an error status (see failure::status)
};

// The one failure that the lookups throw.
struct failure : std::runtime_error {
    failure(failure_reason why, const std::string& detail, long http_status = 0)
        : std::runtime_error(detail), reason(why), status(http_status) {}
    failure_reason reason;
    long status;  // the HTTP status, for failure_reason::http_status
};

// The lookup's reason for a failure of the request layer or of the markup queries.
failure_reason reason_for(net::failure_reason why);

// Runs a lookup's steps; a net::failure on the way leaves them as the lookup failure of the same
// reason and text.
template <typename Steps>
auto passing_on_net_failures(Steps&& steps) -> decltype(steps()) {
    try {
        return steps();
    } catch (const net::failure& why) {
        throw failure(reason_for(why.reason), why.what());
    }
}

}  // namespace lookup
