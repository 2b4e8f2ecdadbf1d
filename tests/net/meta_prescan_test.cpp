/*
 * Checks how an encoding name is found in the raw first bytes of a page, before anything is
 * decoded. The prescan walks the bytes as markup, passing over comments and other tags, and stops
 * at the first meta tag that declares a known encoding; an XML declaration counts only when no
 * meta does. For a meta that uses http-equiv, the label comes out of its content attribute, which
 * encoding_of_meta_content reads and the last test checks by itself. Labels come back as canonical
 * names, so gbk gives GBK, and nullopt means nothing usable was declared.
 */
#include "net/charset/private/meta_prescan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// bytes is a std::string, not a C string, because some rows hold NUL bytes. The views in encoding
// point at string literals, so they outlive the rows.
struct row {
    std::string bytes;
    std::optional<std::string_view> encoding;
};

TEST(MetaPrescan, ReadsTheMetaTagsThatDeclareAnEncoding) {
    // Labels match in any case and with white space around them trimmed, form feed included, so "
    // Shift_JIS\f" is found. The http-equiv value gets no such trimming: "content-type " with a
    // trailing space is not content-type. After <meta a white space byte or a slash must follow; a
    // vertical tab is neither.
    const row rows[] = {
        {"<meta charset=gbk>", "GBK"},
        {"<META CHARSET=\" Shift_JIS\f\">", "Shift_JIS"},
        {"<meta/charset=gbk>", "GBK"},
        {"<meta\ncharset='gbk'/>", "GBK"},
        {"<html><head><title>x</title><meta charset=gbk>", "GBK"},
        {"<meta http-equiv=content-type content=\"text/html; charset=gbk\">", "GBK"},
        {"<meta content=\"text/html; charset=gbk\" HTTP-EQUIV=\"Content-Type\">", "GBK"},
        // content without http-equiv=content-type declares nothing.
        {"<meta content=\"charset=gbk\">", std::nullopt},
        {"<meta name=description content=\"a charset=gbk page\">", std::nullopt},
        {"<meta http-equiv=refresh content=\"0; charset=gbk\">", std::nullopt},
        {"<meta http-equiv=\"content-type \" content=\"charset=gbk\">", std::nullopt},
        // charset wins over content in the same tag, wherever it stands, even when it names
        // nothing known.
        {"<meta content=\"charset=big5\" http-equiv=content-type charset=gbk>", "GBK"},
        {"<meta charset=gbk content=\"charset=big5\" http-equiv=content-type>", "GBK"},
        {"<meta charset=x-bad content=\"charset=big5\" http-equiv=content-type>", std::nullopt},
        // The first of a name counts.
        {"<meta charset=gbk charset=big5>", "GBK"},
        {"<meta http-equiv=refresh http-equiv=content-type content=\"charset=gbk\">", std::nullopt},
        {"<meta http-equiv=content-type content=\"charset=gbk\" content=\"charset=big5\">", "GBK"},
        // A tag that declares nothing known leaves the scan to the next.
        {"<meta charset=x-bad><meta charset=gbk>", "GBK"},
        {"<meta charset=\"'gbk'\"><meta charset=big5>", "Big5"},
        {"<meta name=x><meta charset=gbk>", "GBK"},
        // Not a <meta> tag.
        {"<metacharset=gbk>", std::nullopt},
        {"<meta\vcharset=gbk>", std::nullopt},
        {"</meta charset=gbk>", std::nullopt},
        {"<meta-x charset=gbk>", std::nullopt},
        // UTF-16 and x-user-defined cannot be what ASCII declarations say.
        {"<meta charset=utf-16>", "UTF-8"},
        {"<meta charset=UTF-16BE>", "UTF-8"},
        {"<meta http-equiv=content-type content=\"charset=utf-16le\">", "UTF-8"},
        {"<meta charset=x-user-defined>", "windows-1252"},
        {"", std::nullopt},
        {"no markup at all", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(net::prescan_encoding(r.bytes), r.encoding);
    }
}

TEST(MetaPrescan, SkipsCommentsOtherTagsAndTheirAttributes) {
    // <!--> and <!---> are complete comments, but --!> does not close one, so the big5 after it
    // stays hidden. Tags starting with <! or <? end at the first >, whatever they hold. In <div
    // and </p tags a nested <meta is read as an attribute name, and the tag again ends at the
    // first >. In "<1 " no tag starts, so scanning resumes right after and finds the meta.
    const row rows[] = {
        {"<!-- <meta charset=big5> --><meta charset=gbk>", "GBK"},
        {"<!--><meta charset=gbk>", "GBK"},
        {"<!---><meta charset=gbk>", "GBK"},
        {"<!-- -> --!> <meta charset=big5> --><meta charset=gbk>", "GBK"},
        {"<!-- <meta charset=gbk>", std::nullopt},
        {"<!doctype html><meta charset=gbk>", "GBK"},
        {"<!x <meta charset=big5>><meta charset=gbk>", "GBK"},
        {"<? <meta charset=big5> ?><meta charset=gbk>", "GBK"},
        {"</p <meta charset=big5>><meta charset=gbk>", "GBK"},
        // A '<meta' inside another tag's attribute is no tag.
        {"<div title=\"<meta charset=big5>\"><meta charset=gbk>", "GBK"},
        {"<div title='<meta charset=big5>'>", std::nullopt},
        {"<div <meta charset=big5>", std::nullopt},
        {"<p>a <b>c</b> <meta charset=gbk>", "GBK"},
        {"<1 <meta charset=gbk>", "GBK"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(net::prescan_encoding(r.bytes), r.encoding);
    }
}

TEST(MetaPrescan, ReadsAttributeValuesAsBrowsersDo) {
    // An unquoted value runs to white space or >, which is why a slash joins it. A quoted value
    // runs to the same kind of quote, even over a >: in the row with 'gbk" the value swallows the
    // big5 tag and names nothing known. An unclosed quote takes the rest of the input, so no later
    // tag is seen. A leading = belongs to the name, making it "=charset", and no space is needed
    // after a closing quote.
    const row rows[] = {
        {"<meta charset = gbk >", "GBK"},
        {"<meta charset=gbk/>", std::nullopt},  // the value is "gbk/"
        {"<meta charset=\"gbk\"/>", "GBK"},
        {"<meta charset=\"gbk>", std::nullopt},
        {"<meta charset='gbk><meta charset=big5>", std::nullopt},
        {"<meta charset='gbk\"><meta charset=big5>'>", std::nullopt},
        {"<meta charset=>", std::nullopt},
        {"<meta charset><meta charset=gbk>", "GBK"},
        {"<meta =charset=gbk>", std::nullopt},
        {"<meta x=\"a\"charset=gbk>", "GBK"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(net::prescan_encoding(r.bytes), r.encoding);
    }
}

TEST(MetaPrescan, LooksAtTheFirst1024BytesOnly) {
    const std::string meta = "<meta charset=gbk>";
    // The tag is 18 bytes, so this much filler puts its > on the last byte the scan may read.
    const std::string filler(net::prescan_limit - meta.size(), ' ');
    EXPECT_EQ(net::prescan_encoding(filler + meta), "GBK");
    // The big5 tag lies wholly beyond the limit and cannot change the answer.
    EXPECT_EQ(net::prescan_encoding(filler + meta + "<meta charset=big5>"), "GBK");
    // One more space pushes only the > out of range, and a tag that is cut off declares nothing.
    EXPECT_EQ(net::prescan_encoding(" " + filler + meta), std::nullopt);
    // A quoted value that closes only past the limit.
    const std::string quoted = "<meta charset=\"gbk\">";
    const std::string filler2(net::prescan_limit - quoted.size(), ' ');
    EXPECT_EQ(net::prescan_encoding(filler2 + quoted), "GBK");
    // The extra space leaves the closing quote as the last byte in range and the > just outside
    // it, so a complete value is still not enough without the end of the tag.
    EXPECT_EQ(net::prescan_encoding(filler2 + " " + quoted), std::nullopt);
    // A comment that closes only past the limit hides what follows it.
    EXPECT_EQ(net::prescan_encoding("<!--" + std::string(1100, ' ') + "--><meta charset=gbk>"),
              std::nullopt);
}

TEST(MetaPrescan, ReadsAnXmlDeclarationWhenNoMetaDeclares) {
    // The first rows need the s suffix, since a plain literal would end at its first NUL. Six
    // bytes, "<?x" in UTF-16, settle the byte order; four do not, and a leading space rules it
    // out. The single-byte form must also start at byte 0, in lower case, with a quoted label and
    // no space inside the quotes. It must be closed, and an encoding after the first > is ignored.
    // A label of utf-16 there gives UTF-8, because the declaration was readable as ASCII.
    const row rows[] = {
        {"<\0?\0x\0m\0l\0 \0?\0>\0"s, "UTF-16LE"},
        {"\0<\0?\0x\0m\0l\0 \0?\0>"s, "UTF-16BE"},
        {"<\0?\0x\0"s, "UTF-16LE"},
        {"<\0?\0"s, std::nullopt},
        {" <\0?\0x\0"s, std::nullopt},
        {"<?xml version=\"1.0\" encoding=\"gbk\"?>", "GBK"},
        {"<?xml version='1.0' encoding = 'Shift_JIS' ?><root/>", "Shift_JIS"},
        {"<?xml encoding=\"utf-16\"?>", "UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"big5\"?><meta charset=gbk>", "GBK"},
        {"<?xml version=\"1.0\" encoding=\"big5\"?><meta charset=x-bad>", "Big5"},
        {" <?xml encoding=\"gbk\"?>", std::nullopt},
        {"<?XML encoding=\"gbk\"?>", std::nullopt},
        {"<?xml version=\"1.0\"?> encoding=\"gbk\"", std::nullopt},
        {"<?xml encoding=\"gbk\"", std::nullopt},
        {"<?xml encoding=gbk?>", std::nullopt},
        {"<?xml encoding=\" gbk\"?>", std::nullopt},
        {"<?xml encoding=\"gbk?>", std::nullopt},
        {"<?xml encoding=\"x-bad\"?>", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(net::prescan_encoding(r.bytes), r.encoding);
    }
    // The declaration opens at byte 0, but the padding moves its encoding and its closing > past
    // the limit.
    const std::string late =
        "<?xml version=\"1.0\"" + std::string(1100, ' ') + "encoding=\"gbk\"?>";
    EXPECT_EQ(net::prescan_encoding(late), std::nullopt);
}

TEST(MetaPrescan, ExtractsTheEncodingFromAContentAttribute) {
    struct content_row {
        std::string content;
        std::optional<std::string_view> encoding;
    };
    // A charset without an = after it is passed over and the search goes on, so "charsetx=big5;
    // charset=gbk" gives GBK. The first one with an = decides, even if its label is unknown: x-bad
    // there is not rescued by the gbk behind it. An unquoted label ends at white space or a
    // semicolon, and a quote must be closed by its own kind.
    const content_row rows[] = {
        {"text/html; charset=gbk", "GBK"}, {"text/html;CHARSET = GBK ; x=y", "GBK"},
        {"charset=\"gbk\"", "GBK"},        {"charset='gbk'", "GBK"},
        {"charset=' gbk '", "GBK"},        {"charset=\"gbk", std::nullopt},
        {"charset='gbk\"", std::nullopt},  {"charset=", std::nullopt},
        {"charset", std::nullopt},         {"charsetx=big5; charset=gbk", "GBK"},
        {"charset charset=gbk", "GBK"},    {"charset=x-bad; charset=gbk", std::nullopt},
        {"text/html", std::nullopt},
    };
    for (const content_row& r : rows) {
        SCOPED_TRACE(r.content);
        EXPECT_EQ(net::encoding_of_meta_content(r.content), r.encoding);
    }
}

}  // namespace
