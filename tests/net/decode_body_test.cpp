#include "net/charset/decode_body.h"

#include <gtest/gtest.h>

#include "net/charset/private/mime_type.h"

namespace {

using namespace std::string_literals;

// windows-949 bytes: 똠 (0x8C63) lies outside EUC-KR proper, 한 (0xC7D1) inside it.
const std::string cp949_ttom_han = "\x8C\x63\xC7\xD1";
const std::string fffd = "\xEF\xBF\xBD";

TEST(CharsetLabels, ResolvesAsBrowsersDo) {
    struct row {
        std::string label;
        std::optional<std::string_view> encoding;
    };
    const row rows[] = {
        {"euc-kr", "EUC-KR"},
        {" EUC-KR ", "EUC-KR"},
        {"KS_C_5601-1987", "EUC-KR"},
        {"\t\nwindows-949\f\r", "EUC-KR"},
        // Quotes are part of the label, which then names nothing.
        {" \"EUC-KR\" ", std::nullopt},
        {"'KS_C_5601-1987'", std::nullopt},
        {"\vEUC-KR", std::nullopt},
        {"Latin1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"UTF8", "UTF-8"},
        {"utf-16", "UTF-16LE"},
        {"shift_jis", "Shift_JIS"},
        {"gb2312", "GBK"},
        {"iso-2022-kr", "replacement"},
        {"logical", "ISO-8859-8-I"},
        {"x-user-defined", "x-user-defined"},
        {"x-no-such-charset", std::nullopt},
        {"", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(net::encoding_for_label(r.label), r.encoding);
    }
}

// Each encoding through one of its labels, with bytes only its own decoder reads that way: the
// label reaches the decoder the WHATWG Encoding Standard names.
TEST(CharsetLabels, EveryEncodingsLabelReachesItsDecoder) {
    struct row {
        const char* label;
        std::string bytes, text;
    };
    const row rows[] = {
        {"unicode-1-1-utf-8", "\xC3\xA9", "é"},
        {"866", "\x80", "А"},
        {"iso-ir-101", "\xA1", "Ą"},
        {"l3", "\xA1", "Ħ"},
        {"latin4", "\xA2", "ĸ"},
        {"cyrillic", "\xB0", "А"},
        {"asmo-708", "\xC7", "ا"},
        {"sun_eu_greek", "\xC1", "Α"},
        {"visual", "\xE0", "א"},
        {"csiso88598i", "\xE0", "א"},
        {"l6", "\xA2", "Ē"},
        {"iso885913", "\xA1", "”"},
        {"iso8859-14", "\xA1", "Ḃ"},
        {"l9", "\xA4", "€"},
        {"iso-8859-16", "\xA1", "Ą"},
        {"koi8_r", "\xC1", "а"},
        {"koi8-ru", "\xAE", "ў"},
        {"x-mac-roman", "\x80", "Ä"},
        {"tis-620", "\xA1", "ก"},
        {"x-cp1250", "\x8A", "Š"},
        {"cp1251", "\xC0", "А"},
        {"ascii", "\x80", "€"},
        {"x-cp1253", "\xC1", "Α"},
        {"latin5", "\xD0", "Ğ"},
        {"cp1255", "\xE0", "א"},
        {"cp1256", "\x81", "پ"},
        {"cp1257", "\xC0", "Ą"},
        {"cp1258", "\xC3", "Ă"},
        {"x-mac-ukrainian", "\xFF", "€"},
        {"chinese", "\x81\x30\x81\x30", "\u0080"},
        {"gb2312", "\x80", "€"},
        {"gb18030", "\xB0\xA1", "啊"},
        {"big5-hkscs", "\xA4\x40", "一"},
        {"cseucpkdfmtjapanese", "\x8E\xA1", "｡"},
        {"csiso2022jp", "\x1B$B\x30\x21", "亜"},
        {"windows-31j", "\x82\xA0", "あ"},
        {"korean", "\xC7\xD1", "한"},
        {"hz-gb-2312", "~{", "\xEF\xBF\xBD"},
        {"iso-2022-cn-ext", "abc", "\xEF\xBF\xBD"},
        {"unicodefffe", "\xD5\x5C", "한"},
        {"ucs-2", "\x5C\xD5", "한"},
        {"x-user-defined", "\x80", "\uF780"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(net::decode_body(r.bytes, std::string("text/html; charset=") + r.label), r.text);
    }
}

TEST(CharsetLabels, ReadsTheCharsetParameterOfAContentType) {
    struct row {
        std::string content_type;
        std::optional<std::string> charset;
    };
    const row rows[] = {
        {"text/html; charset=EUC-KR", "EUC-KR"},
        {"text/html;charset=\"utf-8\"", "utf-8"},
        {"text/html; q=1; Charset= ks_c_5601-1987 ", " ks_c_5601-1987"},
        // A space before '=' belongs to the name, so this is no charset parameter.
        {"text/html; q=1; Charset = ks_c_5601-1987 ", std::nullopt},
        {"text/html", std::nullopt},
        {"text/html; charset=", std::nullopt},
        {"", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content_type);
        EXPECT_EQ(net::charset_of_content_type(r.content_type), r.charset);
    }
}

TEST(DecodeBody, PicksTheCharsetInOrderAndReplacesBadBytes) {
    struct row {
        const char* what;
        std::string bytes, content_type, expected;
    };
    const std::string meta = "<meta charset=\"euc-kr\">";
    const std::string http_equiv =
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ks_c_5601-1987\">";
    const row rows[] = {
        {"windows-949 under euc-kr", cp949_ttom_han, "text/html; charset=euc-kr", "똠한"},
        {"quoted upper-case label", cp949_ttom_han, "text/html; charset=\"EUC-KR\"", "똠한"},
        {"UTF-8 BOM beats the header", "\xEF\xBB\xBF한", "text/html; charset=euc-kr", "한"},
        {"UTF-16LE BOM", "\xFF\xFE\x5C\xD5"s, "", "한"},
        {"UTF-16BE BOM", "\xFE\xFF\xD5\x5C"s, "text/html; charset=euc-kr", "한"},
        {"meta charset", meta + cp949_ttom_han, "text/html", meta + "똠한"},
        {"meta http-equiv", http_equiv + cp949_ttom_han, "", http_equiv + "똠한"},
        {"unknown header label falls to meta", meta + cp949_ttom_han, "text/html; charset=x-bad",
         meta + "똠한"},
        {"unknown label falls to UTF-8", "한 <meta charset=x-bad>", "text/html; charset=x-bad",
         "한 <meta charset=x-bad>"},
        {"commented-out meta does not count", "<!-- a> <meta charset=koi8-r> -->\xC3\xA9", "",
         "<!-- a> <meta charset=koi8-r> -->é"},
        {"neither declared nor UTF-8 is windows-949", cp949_ttom_han, "", "똠한"},
        {"latin1 means windows-1252", "\x80\xE9\x81", "text/plain; charset=iso-8859-1",
         "€é\xC2\x81"},
        {"bad UTF-8 byte",
         "a\xFF"
         "b",
         "text/html; charset=utf-8", "a" + fffd + "b"},
        {"UTF-8 cut at the end", "a\xED\x95", "text/html; charset=utf-8", "a" + fffd},
        {"UTF-8 surrogate", "\xED\xA0\x80", "text/html; charset=utf-8", fffd + fffd + fffd},
        {"bad windows-949 byte between good ones", "\xC7\xD1\xFF\xC7\xD1",
         "text/html; charset=euc-kr", "한" + fffd + "한"},
        {"windows-949 lead byte at the end", "a\xC7", "text/html; charset=euc-kr", "a" + fffd},
        {"UTF-16 odd byte at the end", "\xFF\xFE\x5C\xD5\x41"s, "", "한" + fffd},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(net::decode_body(r.bytes, r.content_type), r.expected);
    }
}

// Which encoding a browser reads a page in, for Content-Type headers and declarations in the page
// that are easy to misread. Each page ends in bytes that every candidate reads differently, and
// that are not UTF-8, so an ignored declaration leaves the page to windows-949.
TEST(DecodeBody, ChoosesTheEncodingABrowserChooses) {
    const std::string sample = "\x82\xA0\xB0\xA1\xC7\xD1";
    const std::string_view candidates[] = {"EUC-KR",       "Shift_JIS", "GBK",
                                           "windows-1252", "UTF-8",     "UTF-16LE"};
    for (const std::string_view a : candidates) {
        for (const std::string_view b : candidates) {
            if (a != b) {
                ASSERT_NE(net::decode_as(sample, a), net::decode_as(sample, b)) << a << " " << b;
            }
        }
    }
    struct row {
        std::string content_type, head;
        std::string_view encoding;
    };
    const std::string cut_meta = "<meta charset=shift_jis>";
    const std::string at_limit = std::string(1024 - cut_meta.size(), ' ') + cut_meta;
    const row rows[] = {
        // The header's MIME type and its charset parameter.
        {"text/html; charset=shift_jis", "", "Shift_JIS"},
        {"text/html; charset='shift_jis'", "", "EUC-KR"},
        {"text/html; charset =shift_jis", "", "EUC-KR"},
        {"; charset=shift_jis", "", "EUC-KR"},
        {"text/html; charset=\";charset=shift_jis\"", "", "EUC-KR"},
        {"text/html; charset=\"shift\\_jis\"", "", "Shift_JIS"},
        {"text/html; charset=x-bad; charset=shift_jis", "", "EUC-KR"},
        {"text/plain;charset=gbk, text/html", "", "EUC-KR"},
        {"text/html;charset=gbk;a=b, text/html;x=y", "", "GBK"},
        {"text/html;charset=gbk, text/html;charset=shift_jis", "", "Shift_JIS"},
        // The header before the page, and the page when the header names nothing known.
        {"text/html; charset=shift_jis", "<meta charset=gbk>", "Shift_JIS"},
        {"text/html; charset=x-bad", "<meta charset=gbk>", "GBK"},
        // <meta> in the first 1024 bytes.
        {"text/html", "<meta content=\"charset=shift_jis\">", "EUC-KR"},
        {"text/html", "<meta name=description content=\"a charset=shift_jis page\">", "EUC-KR"},
        {"text/html", "<meta http-equiv=content-type content=\"text/html;charset=shift_jis\">",
         "Shift_JIS"},
        {"text/html", "<!--><meta charset=shift_jis>", "Shift_JIS"},
        {"text/html", "<meta content='charset=gbk' http-equiv=content-type charset=shift_jis>",
         "Shift_JIS"},
        {"text/html", "<meta charset=gbk charset=shift_jis>", "GBK"},
        {"text/html", "<meta charset='shift_jis><meta charset=gbk>", "EUC-KR"},
        {"text/html", at_limit, "Shift_JIS"},
        {"text/html", " " + at_limit, "EUC-KR"},
        {"text/html", "<meta charset=utf-16le>", "UTF-8"},
        {"text/html", "<meta charset=x-user-defined>", "windows-1252"},
        // XML declarations.
        {"text/xml", "<\0?\0x\0m\0l\0 \0?\0>\0"s, "UTF-16LE"},
        {"text/xml", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>", "Shift_JIS"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content_type + " | " + r.head.substr(0, 80));
        const std::string bytes = r.head + sample;
        EXPECT_EQ(net::decode_body(bytes, r.content_type), net::decode_as(bytes, r.encoding));
    }
}

TEST(DecodeBody, KeepsAllOfALongTextWithBadBytesInIt) {
    std::string bytes, expected;
    for (int i = 0; i < 20000; ++i) {
        bytes += cp949_ttom_han + (i % 1000 == 0 ? "\xFF" : "");
        expected += "똠한" + (i % 1000 == 0 ? fffd : "");
    }
    EXPECT_EQ(net::decode_body(bytes, "text/html; charset=euc-kr"), expected);
}

}  // namespace
