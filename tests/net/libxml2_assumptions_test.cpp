// What net/markup takes for granted in libxml2's HTML parser, asked of libxml2 itself: where its
// tokenizer splits a page (nul_bytes.cpp follows it byte by byte), what it does with a NUL, and
// the parser fields that parse_html reads while it parses (maxatts, nodeNr, disableSAX, input).
// A libxml2 that fails here needs those files re-checked before it is built against.

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;  // for the NUL bytes

// As parse_html reads pages.
constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

using parser_handle = std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)>;
using doc_handle = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The page as libxml2 pulls it through the read callback, as parse_html hands it over, and what
// the parser's fields held at each pull.
struct feed {
    std::string_view text;
    std::size_t slice;
    htmlParserCtxtPtr parser = nullptr;
    std::size_t offset = 0;
    struct pull {
        std::size_t parsed;  // bytes behind the parser: handed over, less those it still holds
        int maxatts;
    };
    std::vector<pull> pulls;
    std::vector<int> open_at_start;   // nodeNr as each element starts
    std::size_t stop_at_element = 0;  // the parser is stopped as this one starts (from 1)
    bool callback_failed = false;
};

int read_piece(void* context, char* buffer, int len) noexcept {
    feed& f = *static_cast<feed*>(context);
    try {
        const xmlParserInputPtr input = f.parser->input;
        const std::size_t held = input ? static_cast<std::size_t>(input->end - input->cur) : 0;
        f.pulls.push_back({f.offset - held, f.parser->maxatts});
        const std::size_t n = std::min(
            {static_cast<std::size_t>(std::max(len, 0)), f.slice, f.text.size() - f.offset});
        std::memcpy(buffer, f.text.data() + f.offset, n);
        f.offset += n;
        return static_cast<int>(n);
    } catch (...) {
        f.callback_failed = true;
        return -1;
    }
}

void start_element(void* context, const xmlChar* name, const xmlChar** attributes) noexcept {
    const auto parser = static_cast<htmlParserCtxtPtr>(context);
    feed& f = *static_cast<feed*>(parser->_private);
    try {
        f.open_at_start.push_back(parser->nodeNr);
    } catch (...) {
        f.callback_failed = true;
    }
    if (f.open_at_start.size() == f.stop_at_element) {
        xmlStopParser(parser);
        return;
    }
    xmlSAX2StartElement(context, name, attributes);
}

struct parsed {
    doc_handle doc{nullptr, xmlFreeDoc};
    bool read_whole = false;  // as parse_html tells a page read to its end
    int maxatts = 0;          // once the page is read
    bool disable_sax = false;
    feed fed;
};

parsed parse(std::string_view html, std::size_t slice = 4096, std::size_t stop_at_element = 0) {
    parsed p;
    p.fed.text = html;
    p.fed.slice = slice;
    p.fed.stop_at_element = stop_at_element;
    parser_handle parser(htmlNewParserCtxt(), htmlFreeParserCtxt);
    if (!parser) throw std::bad_alloc();
    p.fed.parser = parser.get();
    parser->_private = &p.fed;
    parser->sax->startElement = start_element;
    p.doc.reset(
        htmlCtxtReadIO(parser.get(), read_piece, nullptr, &p.fed, nullptr, "UTF-8", options));
    const xmlParserInputPtr input = parser->input;
    p.maxatts = parser->maxatts;
    p.disable_sax = parser->disableSAX != 0;
    p.read_whole =
        !parser->disableSAX && p.fed.offset == html.size() && input && input->cur == input->end;
    EXPECT_FALSE(p.fed.callback_failed);
    p.fed.text = {};  // the caller's page may not outlive the call
    p.fed.parser = nullptr;
    return p;
}

// The tree as one line: elements with their attributes, comments as written, text in brackets.
// html, head and body, which the parser adds itself, stand only for their contents.
void render(const xmlNode* node, std::string& out) {
    for (; node; node = node->next) {
        const char* name = reinterpret_cast<const char*>(node->name);
        switch (node->type) {
            case XML_ELEMENT_NODE:
                if (!std::strcmp(name, "html") || !std::strcmp(name, "head") ||
                    !std::strcmp(name, "body")) {
                    render(node->children, out);
                    break;
                }
                out += "<"s + name;
                for (const xmlAttr* a = node->properties; a; a = a->next) {
                    out += " "s + reinterpret_cast<const char*>(a->name);
                    if (a->children && a->children->content) {
                        out += "=\""s + reinterpret_cast<const char*>(a->children->content) + "\"";
                    }
                }
                out += ">";
                render(node->children, out);
                out += "</"s + name + ">";
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                out += "["s + reinterpret_cast<const char*>(node->content) + "]";
                break;
            case XML_COMMENT_NODE:
                out += "<!--"s + reinterpret_cast<const char*>(node->content) + "-->";
                break;
            case XML_DTD_NODE:  // the one the parser adds itself
                break;
            default:
                out += "?";
        }
    }
}

std::string tree(const parsed& p) {
    std::string out;
    if (p.doc) render(p.doc->children, out);
    return out;
}

struct page {
    std::string html;  // after an opening <body>, where text needs no paragraph to stand in
    std::string tree;
};

void expect_trees(const std::vector<page>& pages) {
    for (const page& row : pages) {
        SCOPED_TRACE(row.html);
        const parsed p = parse("<body>" + row.html);
        EXPECT_EQ(tree(p), row.tree);
        EXPECT_TRUE(p.read_whole);
    }
}

TEST(Libxml2Assumptions, SplitsTagsWhereNulBytesSplitsThem) {
    expect_trees({
        // Only '<' and an ASCII letter open a start tag; '<' with anything else is text.
        {"<_b>t", "[<_b>t]"},
        {"<1b>t", "[<1b>t]"},
        {"< b>t", "[< b>t]"},
        {"<\xEF\xBF\xBD>t", "[<\xEF\xBF\xBD>t]"},
        {"<!x>t", "[<!x>t]"},
        // A name goes on with letters, digits, '-', '_', '.' (':' as well, but that splits an
        // element's name into a prefix), in lower case.
        {"<B1-_.c d>t", "<b1-_.c d>[t]</b1-_.c>"},
        // Any other byte, U+FFFD (a NUL inside a tag) among them, ends the name and starts a
        // bogus attribute that runs to the next blank.
        {"<b$c d=e>t", "<b d=\"e\">[t]</b>"},
        {"<b\xEF\xBF\xBD"
         "c d=e>t",
         "<b d=\"e\">[t]</b>"},
        // An attribute's name starts with a letter, '_', ':' or '.', and goes on as a tag's.
        {"<b _x=1 :y=2 .z=3 1w=4 -v=5 a1-_:.b=6>t",
         "<b _x=\"1\" :y=\"2\" .z=\"3\" a1-_:.b=\"6\">[t]</b>"},
        {"<b c\xEF\xBF\xBD"
         "d=e f=g>t",
         "<b c f=\"g\">[t]</b>"},
        // Space, tab, line feed and carriage return are blanks; around '=' too.
        {"<b \tc\n=\r\"d>e\" f>t", "<b c=\"d>e\" f>[t]</b>"},
        // Quoted values hold '>' and the other quote; unquoted ones end at a blank or '>' and
        // hold '/'. The next attribute needs no blank before it.
        {"<b c = \"d>e\" f='g\"h' i=j/ k>t", "<b c=\"d>e\" f=\"g\"h\" i=\"j/\" k>[t]</b>"},
        {"<b c=d>e>t", "<b c=\"d\">[e>t]</b>"},
        {"<b c=\"d\"e='f'g>t", "<b c=\"d\" e=\"f\" g>[t]</b>"},
        // A quote where a name should start is skipped with what follows it up to '>'.
        {"<b c \"d>e\">t", "<b c>[e\">t]</b>"},
        // An end tag is '</' with a name's first character, and runs to the first '>'.
        {"<b>x</b c=\">\">y", "<b>[x]</b>[\">y]"},
        {"<b>x</_b>y", "<b>[xy]</b>"},
        {"<b>x</.b>y", "<b>[xy]</b>"},
        {"<b>x</1>y", "<b>[x1>y]</b>"},
        {"<b>x</ b>y", "<b>[x b>y]</b>"},
    });
}

TEST(Libxml2Assumptions, TakesScriptAndStyleAloneAsRawTextAndEndsCommentsAsNulBytesDoes) {
    expect_trees({
        // The contents of script and style, whatever their case, run to their end tag.
        {"<ScRiPt>a<b>c<!--d-->e</sCrIpT>f", "<script>[a<b>c<!--d-->e]</script>[f]"},
        {"<STYLE>a<b>c</style >d", "<style>[a<b>c]</style>[d]"},
        // "/>" closes a script with nothing in it, but not after an unquoted value, which
        // holds the '/', nor apart from the '>'.
        {"<script/><b>x</b>", "<script></script><b>[x]</b>"},
        {"<style c/><b>x</b>", "<style c></style><b>[x]</b>"},
        {"<script c=\"d\"/><b>x</b>", "<script c=\"d\"></script><b>[x]</b>"},
        {"<script c=d/><b>x</b></script>y", "<script c=\"d/\">[<b>x</b>]</script>[y]"},
        {"<script / ><b>x</b></script>y", "<script>[<b>x</b>]</script>[y]"},
        // No other element's contents are raw.
        {"<title><b>x</b></title>", "<title><b>[x]</b></title>"},
        {"<textarea><b>x</b></textarea>", "<textarea><b>[x]</b></textarea>"},
        {"<xmp><b>x</b></xmp>", "<xmp><b>[x]</b></xmp>"},
        {"<iframe><b>x</b></iframe>", "<iframe><b>[x]</b></iframe>"},
        {"<noscript><b>x</b></noscript>", "<noscript><b>[x]</b></noscript>"},
        {"<plaintext><b>x</b></plaintext>", "<plaintext><b>[x]</b></plaintext>"},
        // "<!--" opens a comment and "-->" or "--!>" ends it, not the dashes that open it.
        {"<!---->t", "<!---->[t]"},
        {"<!-->t-->u", "<!-->t-->[u]"},
        {"<!--->t-->u", "<!--->t-->[u]"},
        {"<!--t--!>u", "<!--t-->[u]"},
        {"<!--t---->u", "<!--t---->[u]"},
        {"<!--t-- >u--!x>v-->w", "<!--t-- >u--!x>v-->[w]"},
    });
}

// What stands for a NUL in text where dropping it would make markup: an empty comment ends what
// is before it, whatever follows, and adds no text.
TEST(Libxml2Assumptions, AnEmptyCommentEndsWhatItInterrupts) {
    expect_trees({
        {"a<!---->b", "[a]<!---->[b]"},
        {"<<!---->b>t", "[<]<!---->[b>t]"},
        {"</<!---->b>t", "<!---->[b>t]"},
        {"<!<!---->-->t", "[<!]<!---->[-->t]"},
        {"<!-<!---->->t", "[<!-]<!---->[->t]"},
        {"&<!---->amp;t", "[&]<!---->[amp;t]"},
        {"&am<!---->p;t", "[&am]<!---->[p;t]"},
        {"&#<!---->38;t", "<!---->[38;t]"},
    });
}

// Why no NUL may reach libxml2: in a tag, and between elements, it is the end of the input,
// which leaves the rest unread (parse_html's check); elsewhere it is read as a space.
TEST(Libxml2Assumptions, ANulByteEndsThePageInMarkupAndIsASpaceInText) {
    struct row {
        std::string html;
        std::string tree;
        bool read_whole;
    };
    const row rows[] = {
        {"<b\0c>t"s, "<b></b>", false},
        {"<b c\0d=e>t"s, "<b c></b>", false},
        {"<b c=\"\0d\">t"s, "<b c=\"\"></b>", false},
        {"<b c=d\0e>t"s, "<b c=\"d\"></b>", false},
        {"<b>x</b\0>y"s, "<b>[x]</b>", false},
        {"<p>a</p>\0<p>b</p>"s, "<p>[a]</p>", false},
        {"&amp\0;t"s, "[&amp]", false},
        {"a\0b"s, "[a b]", true},
        {"<!--a\0b-->c"s, "<!--a b-->[c]", true},
        {"<script>a\0b</script>c"s, "<script>[a b]</script>[c]", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.html));
        const parsed p = parse("<body>" + r.html);
        EXPECT_EQ(tree(p), r.tree);
        EXPECT_EQ(p.read_whole, r.read_whole);
    }
}

// A page with one tag of count attributes, and where each attribute's value ends in it.
struct many_attributes {
    std::string page = "<body><b";
    std::vector<std::size_t> value_ends;
    std::size_t tag_end = 0;
    explicit many_attributes(int count) {
        for (int i = 0; i < count; ++i) {
            page += " a" + std::to_string(i) + "=" + std::to_string(i);
            value_ends.push_back(page.size());
        }
        tag_end = page.size();
        page += ">t</b>";
    }
};

// read_slice stops a tag with far too many attributes from the size of the parser's array of
// them: it must grow while the tag is read, to twice the attributes read so far (less the one in
// hand), and stay within 4 × (attributes + 2), so that a tag within the bound never trips it.
TEST(Libxml2Assumptions, TheAttributeArrayGrowsWithTheAttributesReadSoFar) {
    for (const int count : {10, 128, 129, 1000}) {
        SCOPED_TRACE(count);
        const many_attributes tag(count);
        const parsed p = parse(tag.page, 64);
        ASSERT_TRUE(p.read_whole);
        int greatest = p.maxatts;
        int pulls_in_tag = 0;
        for (const feed::pull& pull : p.fed.pulls) {
            greatest = std::max(greatest, pull.maxatts);
            if (pull.parsed > tag.tag_end) continue;
            ++pulls_in_tag;
            const auto read =
                std::upper_bound(tag.value_ends.begin(), tag.value_ends.end(), pull.parsed) -
                tag.value_ends.begin();
            EXPECT_GE(pull.maxatts, 2 * (static_cast<int>(read) - 1))
                << "with " << pull.parsed << " bytes parsed";
        }
        EXPECT_GT(pulls_in_tag, count / 10) << "the tag was not read in pieces";
        EXPECT_GE(greatest, 2 * count);
        EXPECT_LE(greatest, 4 * (count + 2));
    }
}

// start_element bounds the depth from nodeNr, which must count the elements open around the one
// starting; HUGE must lift libxml2's own limit, so that the bound is what ends a deep page.
TEST(Libxml2Assumptions, OpenElementsAreCountedAndNotBoundedUnderHuge) {
    struct row {
        std::string html;
        std::vector<int> open;  // html and body, then the page's own elements
    };
    std::string deep;
    std::vector<int> deep_open = {0, 1};
    for (int i = 0; i < 600; ++i) {
        deep += "<div>";
        deep_open.push_back(2 + i);
    }
    const row rows[] = {
        {"<div><p>a<p>b</div><span>c<i>d</i></span>", {0, 1, 2, 3, 3, 2, 3}},
        {"<ul><li>a<li>b<ul><li>c</ul></ul>", {0, 1, 2, 3, 3, 4, 5}},
        {deep, deep_open},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.html.substr(0, 60));
        const parsed p = parse(r.html);
        EXPECT_TRUE(p.read_whole);
        EXPECT_EQ(p.fed.open_at_start, r.open);
        // The tree agrees: each element has as many elements around it as were counted.
        std::vector<int> depths;
        const auto walk = [&](auto&& self, const xmlNode* n, int depth) -> void {
            for (; n; n = n->next) {
                if (n->type != XML_ELEMENT_NODE) continue;
                depths.push_back(depth);
                self(self, n->children, depth + 1);
            }
        };
        walk(walk, p.doc ? p.doc->children : nullptr, 0);
        EXPECT_EQ(depths, r.open);
    }
}

// start_element stops the parser past its bounds, and when it cannot go on: what is read then
// must not pass for the whole page, wherever the stop comes. (The parser still starts the
// elements it adds itself after a stop, so start_element refuses each one again.)
TEST(Libxml2Assumptions, AParserStoppedAsAnElementStartsIsNotReadWhole) {
    const std::string page =
        "<body><div>a<p>b</p><p>c<i>d</i></p>" + std::string(9000, 'e') + "</div>";
    for (const std::size_t stop : {1, 3, 6}) {
        SCOPED_TRACE(stop);
        const parsed p = parse(page, 4096, stop);
        EXPECT_TRUE(p.disable_sax);
        EXPECT_FALSE(p.read_whole);
    }
}

}  // namespace
