#pragma once

#include <stdexcept>
#include <string>

namespace net {

// Why a request, a parse or a markup query failed: the request layer raises the network reasons,
// the parser unreadable_page and timed_out, the markup queries unreadable_page.
enum class failure_reason {
    could_not_connect,        // name not resolved, connection refused or reset before an answer
    timed_out,                // no connection in time, a stalled transfer, a deadline passed
    certificate_not_trusted,  // TLS peer or host name did not verify
    too_many_redirects,
    redirect_refused,  // a redirect to a scheme other than http or https
    body_too_large,
    transfer_broken,  // the answer ended early or was malformed on the wire
    unreadable_page,  // read only in part, or an element or attribute the lookup needs is missing
    stopped,          // the one who waited asked for the request to end
};

struct failure : std::runtime_error {
    failure(failure_reason why, const std::string& detail)
        : std::runtime_error(detail), reason(why) {}
    failure_reason reason;
};

}  // namespace net
