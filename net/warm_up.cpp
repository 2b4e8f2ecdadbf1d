#include "net/warm_up.h"

#include "net/charset/decode_body.h"
#include "net/markup/markup_tree.h"

namespace net {

void warm_up(const request_options& options) {
    prepare_requests(options);
    // A small page in the charset that the sites send, read as a lookup reads one: the parser's
    // own initialisation and the first touch of the decoding tables happen here.
    const std::string text = decode_body("<html><body><p class=\"a\">\xB0\xA1</p></body></html>",
                                         "text/html; charset=euc-kr");
    const document page = parse_html(text);
    (void)net::text(find_first(root(page), "p", "a"));
}

}  // namespace net
