// Inputs that broke the decoder, kept small: some that the fuzz targets found, some around which
// it lost text. Run under the sanitizer build, where a read past the body is a report.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "net/text_decoding.h"

namespace {

TEST(DecodingRegression, ABadPairAtTheEndIsReplacedWithoutReadingPastIt) {
    // glibc rejects this windows-949 pair only after consuming it; the body is a heap block of
    // exactly its size, so that a read past it is caught.
    const char bytes[] = "a\xA2\xE8";
    const std::size_t n = sizeof bytes - 1;
    const std::unique_ptr<char[]> body(new char[n]);
    std::memcpy(body.get(), bytes, n);
    EXPECT_EQ(net::decode_body({body.get(), n}, "text/html; charset=euc-kr"), "a\xEF\xBF\xBD");
}

TEST(DecodingRegression, ABadPairThatIconvConsumedLosesNothingAfterIt) {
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
    // windows-1255 and windows-1258 hold a letter back to compose it with a mark that may
    // follow, and a bad byte after it once threw the letter away; ISO-2022-JP once fell back to
    // ASCII after a bad byte, so the Japanese after it came out as ASCII.
    struct row {
        const char* what;
        std::string bytes, charset, text;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string jis = "\x1B$B", ascii = "\x1B(B";
    const std::string a = "\x30\x21", i = "\x30\x24";  // 亜 and 阿 in JIS X 0208
    const row rows[] = {
        {"windows-1258 letter before a bad byte",
         "Ab\x81"
         "c",
         "windows-1258", "Ab" + fffd + "c"},
        {"windows-1258 letter at the end before it", "b\x81", "windows-1258", "b" + fffd},
        {"windows-1258 bad bytes in a row", "a\x81\x81", "windows-1258", "a" + fffd + fffd},
        {"windows-1258 mark after the bad byte stays apart", "A\x81\xCC", "windows-1258",
         "A" + fffd + "\xCC\x80"},
        {"windows-1258 composed letter before it", "A\xCC\x81", "windows-1258", "\xC3\x80" + fffd},
        {"windows-1255 letter before a bad byte", "\xE0\x81\xE1", "windows-1255",
         "\xD7\x90" + fffd + "\xD7\x91"},
        {"windows-1255 letter with its point, held", "\xF9\xD1\x81", "windows-1255",
         "\xEF\xAC\xAA" + fffd},
        {"ISO-2022-JP bad byte between kanji", jis + a + "\x80" + i + ascii, "iso-2022-jp",
         "亜" + fffd + "阿"},
        {"ISO-2022-JP pair that names no character", jis + "\x22\x2F" + a + i + ascii,
         "iso-2022-jp", fffd + "亜阿"},
        {"ISO-2022-JP lead byte before a newline", jis + "\x30\n" + a, "iso-2022-jp",
         fffd + "\n亜"},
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
