#include "lookup/failure.h"

namespace lookup {

failure_reason reason_for(net::failure_reason why) {
    // No default: a reason added to the request layer must be given its lookup reason here.
    switch (why) {
        case net::failure_reason::could_not_connect:
            return failure_reason::could_not_connect;
        case net::failure_reason::timed_out:
            return failure_reason::timed_out;
        case net::failure_reason::certificate_not_trusted:
            return failure_reason::certificate_not_trusted;
        case net::failure_reason::too_many_redirects:
            return failure_reason::too_many_redirects;
        case net::failure_reason::redirect_refused:
            return failure_reason::redirect_refused;
        case net::failure_reason::body_too_large:
            return failure_reason::body_too_large;
        case net::failure_reason::transfer_broken:
            return failure_reason::transfer_broken;
        case net::failure_reason::unreadable_page:
            return failure_reason::unreadable_page;
    }
    return failure_reason::transfer_broken;  // not reached: every reason is named above
}

}  // namespace lookup
