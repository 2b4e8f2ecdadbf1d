#pragma once

// A fetcher that answers from canned pages and remembers what was asked, so the lookups can be
// driven without a network.

#include <map>
#include <string>
#include <vector>

#include "lookup/site.h"
#include "net/net_failure.h"

struct canned_site {
    struct post_request {
        std::string url, body, content_type, extra_header;
    };

    // Answers by exact URL; a URL without an answer is a connection that could not be made.
    std::map<std::string, net::response> pages;
    std::vector<std::string> gets;
    std::vector<post_request> posts;
    net::response post_answer{200, ""};

    // Both endpoints at base_url, answered from the pages.
    lookup::site at(const std::string& base_url) {
        return {base_url, base_url, fetcher(), net::no_deadline, {}};
    }

    lookup::fetcher fetcher() {
        return {
            [this](const std::string& url) {
                gets.push_back(url);
                const auto page = pages.find(url);
                if (page == pages.end())
                    throw net::failure(net::failure_reason::could_not_connect, "no page " + url);
                return page->second;
            },
            [this](const std::string& url, const std::string& body, const std::string& type,
                   const std::string& header) {
                posts.push_back({url, body, type, header});
                return post_answer;
            },
        };
    }
};
