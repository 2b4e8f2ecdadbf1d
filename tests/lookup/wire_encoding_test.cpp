// What a name typed by the user, or a value cut from a hostile page, looks like on the wire: read
// back from the raw request, it must be exactly one value under its own key, the path untouched,
// no key added, whatever characters it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lookup/account_lookup.h"
#include "lookup/character_search.h"
#include "lookup/lookup_failure.h"
#include "tests/support/expect_failure.h"
#include "tests/support/raw_server.h"

namespace {

using pairs = std::vector<std::pair<std::string, std::string>>;

struct wire_request {
    std::string method, path, query, body;
};

// Undoes the encoding, strictly: any byte that should have been escaped and was not (or a
// malformed escape) gives nothing.
std::optional<std::string> decode(const std::string& encoded, bool form) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;  // lower case hex is not what the program sends either
    };
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out += c;
        } else if (form && c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < encoded.size() && hex(encoded[i + 1]) >= 0 &&
                   hex(encoded[i + 2]) >= 0) {
            out += static_cast<char>(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// "k=v&k=v" as the decoded pairs in order; a piece without its one "=" is kept as a key whose
// value is "<no =>" so that the comparison fails.
pairs split(const std::string& encoded, bool form) {
    pairs out;
    std::size_t start = 0;
    while (start <= encoded.size()) {
        const std::size_t end = std::min(encoded.find('&', start), encoded.size());
        const std::string piece = encoded.substr(start, end - start);
        const std::size_t eq = piece.find('=');
        if (eq == std::string::npos || piece.find('=', eq + 1) != std::string::npos) {
            out.emplace_back(piece, "<no =>");
        } else {
            out.emplace_back(decode(piece.substr(0, eq), form).value_or("<bad key>"),
                             decode(piece.substr(eq + 1), form).value_or("<bad escape>"));
        }
        start = end + 1;
    }
    return out;
}

// Answers the community pages and the shop with what each lookup needs to go on, and keeps every
// request as it came.
class wire_site {
  public:
    explicit wire_site(std::string search_page)
        : page_(std::move(search_page)), server_([this](test::raw_server::connection& c) {
              const std::string raw = c.read_request();
              const std::size_t line_end = raw.find("\r\n");
              const std::size_t sp1 = raw.find(' ');
              const std::size_t sp2 = raw.rfind(' ', line_end);
              if (line_end == std::string::npos || sp1 == std::string::npos || sp2 <= sp1) return;
              wire_request r;
              r.method = raw.substr(0, sp1);
              const std::string target = raw.substr(sp1 + 1, sp2 - sp1 - 1);
              const std::size_t q = target.find('?');
              r.path = target.substr(0, q);
              if (q != std::string::npos) r.query = target.substr(q + 1);
              const std::size_t head_end = raw.find("\r\n\r\n");
              if (head_end != std::string::npos) r.body = raw.substr(head_end + 4);
              const std::string body = r.path == "/community/character/HtmlResult.asp"
                                           ? page_
                                           : "<li class=\"mine\"><em>on</em></li><aid>a</aid>"
                                             "<charid>1</charid>";
              {
                  const std::lock_guard<std::mutex> guard(lock_);
                  log_.push_back(std::move(r));
              }
              c.send(
                  "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Content-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          }) {}

    std::string base_url() const { return server_.url(""); }
    lookup::site where() const {
        lookup::site_settings s;
        s.community_base_url = s.shop_endpoint_url = base_url();
        s.options.limits.low_speed_time = std::chrono::seconds(5);
        return lookup::site_for_run(s);
    }
    // Complete once the lookup has returned: every answer is sent after its request is logged.
    std::vector<wire_request> requests() {
        const std::lock_guard<std::mutex> guard(lock_);
        return log_;
    }

  private:
    std::string page_;
    std::mutex lock_;
    std::vector<wire_request> log_;
    test::raw_server server_;
};

std::vector<std::string> awkward_values() {
    std::string long_name;  // 10,000 code points of one, two, three and four bytes
    const char* parts[] = {"a", "é", "가", "😀", " ", "%", "&"};
    for (int i = 0; i < 10'000; ++i) long_name += parts[i % 7];
    return {
        long_name,
        std::string("\x01\t\n\r\x1b\x7f", 6) + std::string(1, '\0') + "end",
        "😀𝄞 outside the plane",
        "%&#+=/?",
        "a=b&characterName=evil#frag",
        "../../etc/passwd?x=1",
        "%2F%00%zz",
        "",
    };
}

TEST(WireEncoding, ANameIsOneValueInTheSearchQuery) {
    wire_site site("<p>none</p>");
    for (const std::string& name : awkward_values()) {
        SCOPED_TRACE(name.substr(0, 40));
        const std::size_t before = site.requests().size();
        // The page has no character section, so every search ends in no_match.
        if (const auto f = test::expect_failure<lookup::failure>(
                [&] { lookup::search_characters(site.where(), lookup::server_table[2], name); })) {
            EXPECT_EQ(f->reason, lookup::failure_reason::no_match) << f->what();
        }
        const std::vector<wire_request> sent = site.requests();
        ASSERT_EQ(sent.size(), before + 1);
        const wire_request& r = sent.back();
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.path, "/community/character/HtmlResult.asp");
        EXPECT_EQ(split(r.query, false), (pairs{{"gameServerNum", "2"},
                                                {"characterName", name},
                                                {"sortValue", ""},
                                                {"curPage", ""},
                                                {"jobCode", ""},
                                                {"minLevel", ""},
                                                {"maxLevel", ""}}));
    }
}

TEST(WireEncoding, ANameOrAccountIsOneFieldOfTheShopForm) {
    wire_site site("");
    for (const std::string& value : awkward_values()) {
        SCOPED_TRACE(value.substr(0, 40));
        const std::size_t before = site.requests().size();
        lookup::account_of_character(site.where(), lookup::server_table[0], value);
        lookup::characters_of_account(site.where(), lookup::server_table[0], value);
        const std::vector<wire_request> sent = site.requests();
        ASSERT_EQ(sent.size(), before + 2);
        const char* last_field[] = {"charName", "aid"};
        const char* func[] = {"is_char", "user_char"};
        for (int i = 0; i < 2; ++i) {
            const wire_request& r = sent[before + i];
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.path, "/tarnivex_new/ajax.pmx");
            EXPECT_EQ(r.query, "");
            EXPECT_EQ(split(r.body, true), (pairs{{"func", func[i]},
                                                  {"gameNum", "0011"},
                                                  {"serverName", "Morvane"},
                                                  {last_field[i], value}}));
        }
    }
}

TEST(WireEncoding, ValuesCutFromAHostilePageStayInTheirKeys) {
    // The guild link's values come from the outside server; they may hold anything.
    const std::string href = "1234567g&GID=1#x/../?y=%zz+";
    wire_site site(
        "<section class=\"characterInfo\"><h1>n</h1><dd>a</dd><dd>b</dd>"
        "<dd>[<a href=\"1234567g&amp;GID=1#x/../?y=%zz+\" "
        "onclick=\"go('1',&amp;k=v#/?%);\">guild</a>]</dd><em>1</em><em>2</em><em>3</em>"
        "</section>");
    const lookup::search_result rows =
        lookup::search_characters(site.where(), lookup::server_table[0], "n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].on_off, "on");
    const std::vector<wire_request> sent = site.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, "/community/character/HtmlGuildResult.asp");
    EXPECT_EQ(split(sent[1].query, false),
              (pairs{{"gameServerNum", "1"}, {"GDID", href.substr(7)}, {"GID", "&k=v#/?%"}}));
}

}  // namespace
