#pragma once

#include <string>

namespace bench {

struct bare_options {
    std::string ca_bundle;                   // empty: libcurl's default
    const std::string* post_body = nullptr;  // a body makes it a POST
    // Accept-Encoding to ask for: none by default, "" for every encoding libcurl can decode (as
    // the request layer asks).
    const char* accept_encoding = nullptr;
};

// One request the way a bare libcurl program makes it: a fresh easy handle (so a fresh
// connection), default options but for those above, the body thrown away unread. Throws
// std::runtime_error unless the answer is a 200.
void bare_request(const std::string& url, const bare_options& how = {});

}  // namespace bench
