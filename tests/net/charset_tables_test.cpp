// The table-driven decoder against the decoder it replaced, which read through glibc's iconv:
// every byte, every pair and every longer sequence that a charset's characters start with must
// give the same text, and so must random mixtures of characters, escapes and bad bytes.
// Regenerating the tables (tools/charset_tables) on a machine whose iconv differs shows here.

#include "net/charset_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "net/text_decoding.h"
#include "tests/net/iconv_reference.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> all_charsets() {
    std::vector<std::string> out(net::charset_tables::names.begin(),
                                 net::charset_tables::names.end());
    out.push_back("UTF-16LE");
    out.push_back("UTF-16BE");
    return out;
}

std::string hex(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        constexpr char digits[] = "0123456789ABCDEF";
        out += digits[(c >> 4) & 0xF];
        out += digits[c & 0xF];
        out += ' ';
    }
    return out;
}

// Counts differences and reports the first few, so that one drifted table does not print
// thousands of lines.
class comparison {
  public:
    explicit comparison(std::string charset)
        : charset_(std::move(charset)), cd_(iconv_open("UTF-8", charset_.c_str())) {}
    ~comparison() {
        iconv_close(cd_);
        EXPECT_EQ(differences_, 0) << charset_;
    }
    comparison(const comparison&) = delete;
    comparison& operator=(const comparison&) = delete;

    void check(const std::string& bytes) {
        const std::string expected = iconv_reference::to_utf8(bytes, charset_);
        const std::string actual = net::to_utf8(bytes, charset_);
        if (actual == expected) return;
        if (++differences_ <= 5) {
            ADD_FAILURE() << charset_ << " " << hex(bytes) << ": iconv gave " << hex(expected)
                          << ", the tables " << hex(actual);
        }
    }

    // Whether iconv wants more bytes after these to finish the character they start.
    bool incomplete(const std::string& bytes) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[64];
        char* in = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size(), out_left = sizeof out;
        char* dst = out;
        return iconv(cd_, &in, &in_left, &dst, &out_left) == static_cast<std::size_t>(-1) &&
               errno == EINVAL && in_left == bytes.size();
    }

  private:
    std::string charset_;
    iconv_t cd_;
    int differences_ = 0;
};

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(CharsetTables, EveryByteAndPairReadsAsIconvReadsIt) {
    for (const std::string& charset : all_charsets()) {
        SCOPED_TRACE(charset);
        comparison c(charset);
        for (int a = 0; a < 256; ++a) {
            c.check(byte(a));
            for (int b = 0; b < 256; ++b) {
                const std::string pair = byte(a) + byte(b);
                c.check(pair);
                c.check(pair + "A");  // a rejected pair that iconv consumed, then a character
            }
        }
    }
}

TEST(CharsetTables, EveryLongerSequenceReadsAsIconvReadsIt) {
    // The charsets whose characters run past two bytes: EUC-JP's three-byte ones, GB18030's
    // four-byte ones, ISO-2022-JP's escapes. Each prefix iconv leaves incomplete is followed by
    // every byte, or for the last of four by every digit and a few bytes around them.
    const std::string fourth = "\x2F\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x00\xFF"s;
    for (const std::string charset : {"EUC-JP", "GB18030", "ISO-2022-JP", "BIG5-HKSCS"}) {
        SCOPED_TRACE(charset);
        comparison c(charset);
        std::vector<std::string> prefixes;
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const std::string pair = byte(a) + byte(b);
                if (c.incomplete(pair)) prefixes.push_back(pair);
            }
        }
        for (const std::string& pair : prefixes) {
            for (int x = 0; x < 256; ++x) {
                const std::string triple = pair + byte(x);
                c.check(triple);
                c.check(triple + "A");
                if (!c.incomplete(triple)) continue;
                for (const char y : fourth) {
                    c.check(triple + y);
                    c.check(triple + y + "A");
                }
            }
        }
    }
}

TEST(CharsetTables, RandomMixturesReadAsIconvReadsThem) {
    // Pieces that exercise the converters' states: escapes of ISO-2022-JP, letters and marks
    // that windows-1255 and -1258 compose, GB18030 four-byte characters, pairs that glibc
    // consumes when it rejects them, and plain bad bytes.
    const std::vector<std::string> pieces = {
        "A",
        " ",
        "\n",
        "\x1B(B",
        "\x1B(J",
        "\x1B$@",
        "\x1B$B",
        "\x1B",
        "\x1B$",
        "\x1B(",
        "\x24\x22",
        "\x30\x21",
        "\xE0",
        "\xC7",
        "\xCC",
        "\xD2",
        "\xF9",
        "\xD6",
        "\xC8",
        "\xD1",
        "\x81\x30\x81\x30",
        "\x84\x31\xA4\x39",
        "\x90\x30\x81\x30",
        "\xA2\xE8",
        "\xB0\xA1",
        "\x8C\x63",
        "\x88\x62",
        "\x8F\xB0\xA1",
        "\x8E\xB1",
        "\x81",
        "\xFF",
        "\x80",
        "\x00"s,
        "\xD8\x00"s,
        "\x00\xDC"s,
        "\xDB\xFF\xDF\xFF",
        "\xFE\xFF",
        "\x5C\xD5",
    };
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(1, 12);
    std::uniform_int_distribution<int> any_byte(0, 255);
    for (const std::string& charset : all_charsets()) {
        SCOPED_TRACE(charset);
        comparison c(charset);
        for (int round = 0; round < 3000; ++round) {
            std::string bytes;
            for (std::size_t n = length(random); n > 0; --n) {
                bytes += round % 4 == 0 ? byte(any_byte(random)) : pieces[pick(random)];
            }
            c.check(bytes);
        }
    }
}

TEST(CharsetTables, ANameWithoutATableReadsAsUtf8) {
    EXPECT_EQ(net::to_utf8("\xC3\xA9\xFF", "EUC-KR"), "\xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(net::to_utf8("\xC3\xA9", "no-such-charset"), "\xC3\xA9");
}

}  // namespace
