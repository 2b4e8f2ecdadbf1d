#pragma once

#include <stdexcept>
#include <string>

namespace net {

// Why a lookup ended early. The request layer raises the network reasons, the markup queries
// raise unreadable_page, and the lookups add no_match and http_status.
enum class failure_reason {
    could_not_connect,        // name not resolved, connection refused or reset before an answer
    timed_out,                // no connection in time, or the transfer stalled
    certificate_not_trusted,  // TLS peer or host name did not verify
    too_many_redirects,
    redirect_refused,  // a redirect to a scheme other than http or https
    body_too_large,
    transfer_broken,  // the answer ended early or was malformed on the wire
    unreadable_page,  // an element or attribute that the lookup needs is missing
    no_match,         // the search page held no character section
    http_status,      // the final answer had an error status (see failure::status)
};

struct failure : std::runtime_error {
    failure(failure_reason why, const std::string& detail, long http_status = 0)
        : std::runtime_error(detail), reason(why), status(http_status) {}
    failure_reason reason;
    long status;  // the HTTP status, for failure_reason::http_status
};

}  // namespace net
