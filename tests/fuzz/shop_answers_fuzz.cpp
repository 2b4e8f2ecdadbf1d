// Both shop questions over an answer from the input. Only net::failure (an answer that
// lacks what the lookup reads) may come out.

#include <cstddef>
#include <cstdint>

#include "lookup/account_lookup.h"
#include "net/charset/decode_body.h"
#include "net/net_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer =
        net::decode_body({reinterpret_cast<const char*>(data), size}, "text/xml");
    lookup::fetcher fetch;
    fetch.post = [&](const std::string&, const std::string&, const std::string&,
                     const std::string&) {
        return net::response{200, answer};
    };
    const lookup::site where{"http://127.0.0.1", "http://127.0.0.1", fetch};
    try {
        lookup::account_of_character(where, lookup::server_table[1], "이름");
    } catch (const net::failure&) {
    }
    try {
        lookup::characters_of_account(where, lookup::server_table[2], "aid");
    } catch (const net::failure&) {
    }
    return 0;
}
