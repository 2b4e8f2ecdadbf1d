// parse_html: libxml2's HTML parser over the page, read whole or failed, within a deadline.

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "net/markup/markup_tree.h"
#include "net/markup/private/nul_bytes.h"
#include "net/net_failure.h"

// The parser fields read here (maxatts, nodeNr, disableSAX, input) and what they mean are
// libxml2 2.9.14's, as is the tokenizer that nul_bytes.cpp follows.
static_assert(LIBXML_VERSION == 20914,
              "libxml2 other than 2.9.14: build and run net_libxml2_assumptions_test against it, "
              "and re-check markup_parsing.cpp and nul_bytes.cpp before widening this check");

namespace net {
namespace {

// Far past what real pages hold, and small enough that libxml2's work between two looks at the
// clock stays short: it compares each attribute of a tag with every earlier one and adds each
// to the end of the element's list, and it compares each end tag with every open element.
constexpr int max_attributes = 128;  // of one element
constexpr int max_depth = 512;       // elements open at once
// libxml2 asks for about 4000 bytes at a time; the clock is read before each slice.
constexpr std::size_t slice_bytes = 4096;

enum class stop { none, timed_out, too_many_attributes, too_deep };

// The page as libxml2 pulls it, slice by slice, and what ended the parse before its end.
struct page_reader {
    std::string_view text;
    deadline until;
    htmlParserCtxtPtr parser = nullptr;
    std::size_t offset = 0;
    stop why = stop::none;
};

constexpr bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// libxml2's read callback. Giving no more bytes is the end of the input to it: the parser then
// finishes what it holds and returns, and the reason for the stop is thrown after.
int read_slice(void* context, char* buffer, int len) noexcept {
    page_reader& r = *static_cast<page_reader*>(context);
    try {
        if (r.why == stop::none && clock::now() >= r.until) r.why = stop::timed_out;
        // The parser grows its array of a tag's attributes as it reads them, and compares each
        // new one with all before it: a tag far past the bound stops while it is still being
        // read, not only once whole (see start_element).
        if (r.why == stop::none && r.parser->maxatts > 4 * (max_attributes + 2)) {
            r.why = stop::too_many_attributes;
        }
        if (r.why != stop::none || len <= 0) return 0;
        const std::size_t left = r.text.size() - r.offset;
        std::size_t n = std::min({static_cast<std::size_t>(len), slice_bytes, left});
        // Slices end between characters. A slice shorter than one character is left as it is.
        std::size_t whole = n;
        while (whole > 0 && whole < left && is_continuation(r.text[r.offset + whole])) --whole;
        if (whole > 0) n = whole;
        std::memcpy(buffer, r.text.data() + r.offset, n);
        r.offset += n;
        return static_cast<int>(n);
    } catch (...) {
        // Nothing above throws; -1 is a read error to libxml2, which ends the parse.
        return -1;
    }
}

// The tree builder's start of an element, refused past the bounds; stopping the parser there
// is what libxml2 does itself past its own depth limit.
void start_element(void* context, const xmlChar* name, const xmlChar** attributes) noexcept {
    const auto parser = static_cast<htmlParserCtxtPtr>(context);
    try {
        page_reader& r = *static_cast<page_reader*>(parser->_private);
        int count = 0;
        for (const xmlChar** a = attributes; a && *a; a += 2) ++count;  // name, value (or null)
        if (r.why == stop::none && count > max_attributes) r.why = stop::too_many_attributes;
        if (r.why == stop::none && parser->nodeNr >= max_depth) r.why = stop::too_deep;
        if (r.why != stop::none) {
            xmlStopParser(parser);
            return;
        }
        xmlSAX2StartElement(context, name, attributes);
    } catch (...) {
        // Nothing above throws. A stopped parser fails the page (disableSAX).
        xmlStopParser(parser);
    }
}

[[noreturn]] void fail(failure_reason why, const std::string& what) { throw failure(why, what); }

void throw_if_stopped(stop why) {
    switch (why) {
        case stop::none:
            return;
        case stop::timed_out:
            fail(failure_reason::timed_out, "the time ran out while the page was being read");
        case stop::too_many_attributes:
            fail(failure_reason::unreadable_page,
                 "an element has more than " + std::to_string(max_attributes) + " attributes");
        case stop::too_deep:
            fail(failure_reason::unreadable_page,
                 "elements nest deeper than " + std::to_string(max_depth));
    }
}

using parser_handle = std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)>;

// The headers are checked when building; on Linux a shared library of another version can still
// stand in for them at run time.
std::string_view library_version() { return xmlParserVersion; }

bool library_is_built_against() {
    static const bool same = [] {
        const std::string_view text = library_version();
        int version = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), version);
        return read.ec == std::errc() && version == LIBXML_VERSION;
    }();
    return same;
}

}  // namespace

document parse_html(std::string_view utf8, deadline until) {
    if (!library_is_built_against()) {
        const std::string version(library_version());
        fail(failure_reason::unreadable_page,
             "pages are read with libxml2 " LIBXML_VERSION_STRING ", not " + version);
    }
    if (clock::now() >= until) fail(failure_reason::timed_out, "the time ran out before the page");
    std::string cleaned;
    if (utf8.find('\0') != std::string_view::npos) {
        cleaned = without_nul_bytes(utf8);
        utf8 = cleaned;
    }

    parser_handle parser(htmlNewParserCtxt(), htmlFreeParserCtxt);
    if (!parser) fail(failure_reason::unreadable_page, "out of memory while parsing the page");
    page_reader reader{utf8, until, parser.get()};
    parser->_private = &reader;
    parser->sax->startElement = start_element;

    // The text is decoded already: IGNORE_ENC keeps a <meta charset> in it from decoding it
    // again. HUGE lifts libxml2's own depth limit of 256, past which it stops with a tree that
    // looks whole; start_element bounds the depth instead. The only other bound it lifts in the
    // HTML parser, 10 MB of one text node, is past any page the request layer takes.
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                            HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    document doc{
        {htmlCtxtReadIO(parser.get(), read_slice, nullptr, &reader, nullptr, "UTF-8", options),
         xmlFreeDoc}};
    throw_if_stopped(reader.why);
    // Recovered errors let the parser go on to the end of the input. It stopped early when it
    // gave up (out of memory, which disables its callbacks) or when it left bytes unread (it
    // takes a NUL for the end of its input: none is left in the text, this is the check).
    const xmlParserInputPtr input = parser->input;
    if (parser->disableSAX || reader.offset != utf8.size() || !input || input->cur != input->end) {
        fail(failure_reason::unreadable_page, "the parser stopped before the end of the page");
    }
    // libxml2 gives no tree for input without markup; an empty document answers every query with
    // nothing.
    if (!doc.doc) doc.doc.reset(htmlNewDocNoDtD(nullptr, nullptr));
    if (!doc.doc) fail(failure_reason::unreadable_page, "out of memory while parsing the page");
    return doc;
}

}  // namespace net
