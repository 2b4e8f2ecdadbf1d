// Inputs that broke the decoder, kept small: some that the fuzz targets found, some around which
// it lost text. Run under the sanitizer build, where a read past the body is a report.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "net/charset/decode_body.h"

namespace {

TEST(DecodingRegression, ABadPairAtTheEndIsReplacedWithoutReadingPastIt) {
    // This windows-949 pair names no character and ends the body; the body is a heap block of
    // exactly its size, so that a read past it is caught.
    const char bytes[] = "a\xA2\xE8";
    const std::size_t n = sizeof bytes - 1;
    const std::unique_ptr<char[]> body(new char[n]);
    std::memcpy(body.get(), bytes, n);
    EXPECT_EQ(net::decode_body({body.get(), n}, "text/html; charset=euc-kr"), "a\xEF\xBF\xBD");
}

TEST(DecodingRegression, ABadPairLosesNothingAfterIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xA2\xE8"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xA2\xE8\xB0\xA1", "\xEF\xBF\xBD\xEA\xB0\x80"},  // then 가
        {"\xA2\xE8\xA2\xE8"
         "z",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "z"},
        {"x\x81\x20y", "x\xEF\xBF\xBD y"},  // a lead byte without its trail: only it goes
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(net::decode_body(bytes, "text/html; charset=euc-kr"), text);
    }
}

TEST(DecodingRegression, ABadByteLosesNothingAroundItAndLeavesTheShiftStateAsItWas) {
    // A bad byte once threw away the windows-1255 letter before it, and ISO-2022-JP once fell
    // back to ASCII after one, so the Japanese after it came out as ASCII. windows-1258 and
    // windows-1255 compose nothing: 0x81 is U+0081 there, and a mark stays after its letter.
    struct row {
        const char* what;
        std::string bytes, charset, text;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string jis = "\x1B$B", ascii = "\x1B(B";
    const std::string a = "\x30\x21", i = "\x30\x24";  // 亜 and 阿 in JIS X 0208
    const row rows[] = {
        {"windows-1258 0x81 between letters",
         "Ab\x81"
         "c",
         "windows-1258",
         "Ab\xC2\x81"
         "c"},
        {"windows-1258 0x81 at the end", "b\x81", "windows-1258", "b\xC2\x81"},
        {"windows-1258 mark after 0x81", "A\x81\xCC", "windows-1258", "A\xC2\x81\xCC\x80"},
        {"windows-1258 mark not composed", "A\xCC\x81", "windows-1258", "A\xCC\x80\xC2\x81"},
        {"windows-1255 bad byte between letters", "\xE0\xD9\xE1", "windows-1255",
         "\xD7\x90" + fffd + "\xD7\x91"},
        {"windows-1255 letter, point, 0x81", "\xF9\xD1\x81", "windows-1255",
         "\xD7\xA9\xD7\x81\xC2\x81"},
        {"ISO-2022-JP bad byte between kanji", jis + a + "\x80" + i + ascii, "iso-2022-jp",
         "亜" + fffd + "阿"},
        {"ISO-2022-JP pair that names no character", jis + "\x22\x2F" + a + i + ascii,
         "iso-2022-jp", fffd + "亜阿"},
        {"ISO-2022-JP lead byte before a newline, which goes with it", jis + "\x30\n" + a,
         "iso-2022-jp", fffd + "亜"},
        {"ISO-2022-JP lead byte before an escape", jis + "\x30" + ascii + "x", "iso-2022-jp",
         fffd + "x"},
        {"ISO-2022-JP lead byte at the end", jis + a + "\x30", "iso-2022-jp", "亜" + fffd},
        {"ISO-2022-JP bad byte in JIS X 0201 Roman", "\x1B(J\x5C\x80\x5C", "iso-2022-jp",
         "\xC2\xA5" + fffd + "\xC2\xA5"},
        {"ISO-2022-JP bad byte in ASCII", "a\x80" + jis + a, "iso-2022-jp", "a" + fffd + "亜"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(net::decode_body(r.bytes, "text/html; charset=" + r.charset), r.text);
    }
}

}  // namespace
