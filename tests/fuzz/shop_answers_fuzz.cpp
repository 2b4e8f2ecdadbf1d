// Both shop questions over an answer from the input. Only lookup::failure may come out.

#include <cstddef>
#include <cstdint>

#include "lookup/account_lookup.h"
#include "lookup/failure.h"
#include "net/text_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer =
        net::decode_body({reinterpret_cast<const char*>(data), size}, "text/xml");
    lookup::fetcher fetch;
    fetch.post = [&](const std::string&, const std::string&, const std::string&,
                     const std::string&) {
        return net::response{200, answer};
    };
    try {
        lookup::account_of_character(lookup::server_table[1], "이름", "http://127.0.0.1", fetch);
    } catch (const lookup::failure&) {
    }
    try {
        lookup::characters_of_account(lookup::server_table[2], "aid", "http://127.0.0.1", fetch);
    } catch (const lookup::failure&) {
    }
    return 0;
}
