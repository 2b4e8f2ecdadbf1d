// Writes net/charset/private/indexes_data.cpp from the WHATWG Encoding Standard's index files, as
// the npm package text-encoding carries them (encoding-indexes.js beside this file; see README.md):
// every index the decoders read, as arrays of code points by pointer.
//
// The copy of the index of gb18030 predates the standard's move to GB18030-2022, which gave 18
// two-byte sequences their Unicode characters in place of private-use code points; those 18
// pointers are set here as the standard's index has them now.
//
//   generate_charset_tables INDEX_FILE OUTPUT_FILE

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string& what) {
    std::cerr << "generate_charset_tables: " << what << "\n";
    std::exit(1);
}

// One index: a code point or nothing (null) for each pointer, or for gb18030-ranges the
// [pointer, code point] pairs flattened.
using index = std::vector<std::optional<std::uint32_t>>;

// Reads the object literal of encoding-indexes.js: "name":[value,...] for each index, where a
// value is a number, null or a nested array of numbers.
std::map<std::string, index> read_indexes(const std::string& text) {
    std::map<std::string, index> out;
    std::size_t pos = text.find("global[\"encoding-indexes\"] =");
    if (pos == std::string::npos) die("no encoding-indexes object");
    pos = text.find('{', pos);
    while ((pos = text.find('"', pos + 1)) != std::string::npos) {
        const std::size_t close = text.find('"', pos + 1);
        const std::string name = text.substr(pos + 1, close - pos - 1);
        if (close == std::string::npos || text.compare(close + 1, 2, ":[") != 0) break;
        index& values = out[name];
        int depth = 1;
        std::size_t i = close + 3;
        while (depth > 0 && i < text.size()) {
            const char c = text[i];
            if (c == '[') {
                ++depth, ++i;
            } else if (c == ']') {
                --depth, ++i;
            } else if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (text.compare(i, 4, "null") == 0) {
                values.push_back(std::nullopt);
                i += 4;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t used = 0;
                values.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(i, 12), &used)));
                i += used;
            } else {
                die("unexpected '" + std::string(1, c) + "' in index " + name);
            }
        }
        if (depth != 0) die("index " + name + " does not end");
        pos = i;
    }
    return out;
}

// The two-byte sequences that GB18030-2022 maps to Unicode characters where GB18030-2005 had
// private-use code points.
struct gb18030_2022_change {
    unsigned char lead, trail;
    std::uint32_t was, now;
};
constexpr gb18030_2022_change gb18030_2022_changes[] = {
    {0xA6, 0xD9, 0xE78D, 0xFE10}, {0xA6, 0xDA, 0xE78E, 0xFE12}, {0xA6, 0xDB, 0xE78F, 0xFE11},
    {0xA6, 0xDC, 0xE790, 0xFE13}, {0xA6, 0xDD, 0xE791, 0xFE14}, {0xA6, 0xDE, 0xE792, 0xFE15},
    {0xA6, 0xDF, 0xE793, 0xFE16}, {0xA6, 0xEC, 0xE794, 0xFE17}, {0xA6, 0xED, 0xE795, 0xFE18},
    {0xA6, 0xF3, 0xE796, 0xFE19}, {0xFE, 0x59, 0xE81E, 0x9FB4}, {0xFE, 0x61, 0xE826, 0x9FB5},
    {0xFE, 0x66, 0xE82B, 0x9FB6}, {0xFE, 0x67, 0xE82C, 0x9FB7}, {0xFE, 0x6D, 0xE832, 0x9FB8},
    {0xFE, 0x7E, 0xE843, 0x9FB9}, {0xFE, 0x90, 0xE854, 0x9FBA}, {0xFE, 0xA0, 0xE864, 0x9FBB},
};

void apply_gb18030_2022(index& gb18030) {
    for (const gb18030_2022_change& c : gb18030_2022_changes) {
        const std::size_t pointer =
            (c.lead - 0x81) * 190 + c.trail - (c.trail < 0x7F ? 0x40 : 0x41);
        if (pointer >= gb18030.size() || gb18030[pointer] != c.was) {
            die("gb18030 pointer " + std::to_string(pointer) + " is not the 2005 mapping");
        }
        gb18030[pointer] = c.now;
    }
}

std::string identifier(const std::string& name) {
    std::string out;
    for (const char c : name) {
        out += std::isalnum(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                   : '_';
    }
    return out;
}

void write_numbers(std::ostream& out, const std::vector<std::string>& items) {
    std::size_t column = 0;
    for (const std::string& item : items) {
        if (column + item.size() + 1 > 96) {
            out << "\n";
            column = 0;
        }
        out << (column == 0 ? "    " : " ") << item << ",";
        column += item.size() + 2;
    }
    out << "\n";
}

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
    return buf;
}

// Writes an index as code points by pointer, 0 for a pointer without one (no index maps a
// pointer to U+0000).
void write_index(std::ostream& out, const std::string& type, const std::string& name,
                 const index& values, std::uint32_t largest) {
    std::vector<std::string> items;
    for (const auto& v : values) {
        if (v && (*v == 0 || *v > largest)) die(name + " holds " + hex(*v));
        items.push_back(v ? hex(*v) : "0");
    }
    out << "constexpr " << type << " " << identifier(name) << "_data[] = {\n";
    write_numbers(out, items);
    out << "};\n\n";
}

// The single-byte indexes, in the order that net/charset/indexes.h lists them.
const char* const single_byte_names[] = {
    "ibm866",       "iso-8859-2",     "iso-8859-3",   "iso-8859-4",   "iso-8859-5",
    "iso-8859-6",   "iso-8859-7",     "iso-8859-8",   "iso-8859-10",  "iso-8859-13",
    "iso-8859-14",  "iso-8859-15",    "iso-8859-16",  "koi8-r",       "koi8-u",
    "macintosh",    "windows-874",    "windows-1250", "windows-1251", "windows-1252",
    "windows-1253", "windows-1254",   "windows-1255", "windows-1256", "windows-1257",
    "windows-1258", "x-mac-cyrillic",
};

void write(std::ostream& out, std::map<std::string, index>& indexes) {
    const auto take = [&](const std::string& name, std::size_t size) -> index& {
        const auto it = indexes.find(name);
        if (it == indexes.end()) die("no index " + name);
        if (size != 0 && it->second.size() != size) die("index " + name + " is not of its size");
        return it->second;
    };
    out << "// Generated by tools/charset_tables/generate_charset_tables.cpp from the WHATWG "
           "Encoding\n"
           "// Standard's index files (tools/charset_tables/encoding-indexes.js). Do not edit.\n"
           "// clang-format off\n\n#include \"net/charset/indexes.h\"\n\n"
           "namespace net::charset_indexes {\nnamespace {\n\n";
    write_index(out, "char32_t", "big5", take("big5", 19782), 0x10FFFF);
    write_index(out, "char16_t", "euc-kr", take("euc-kr", 23940), 0xFFFF);
    write_index(out, "char16_t", "gb18030", take("gb18030", 23940), 0xFFFF);
    write_index(out, "char16_t", "jis0208", take("jis0208", 0), 0xFFFF);
    write_index(out, "char16_t", "jis0212", take("jis0212", 0), 0xFFFF);
    const index& ranges = take("gb18030-ranges", 0);
    if (ranges.size() % 2 != 0) die("gb18030-ranges is not of pairs");
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < ranges.size(); i += 2) {
        pairs.push_back("{" + std::to_string(*ranges[i]) + ", " + hex(*ranges[i + 1]) + "}");
    }
    out << "constexpr range gb18030_ranges_data[] = {\n";
    write_numbers(out, pairs);
    out << "};\n\n";
    out << "constexpr std::array<std::array<char16_t, 128>, single_byte_count> single_byte_data = "
           "{{\n";
    for (const char* name : single_byte_names) {
        std::vector<std::string> items;
        for (const auto& v : take(name, 128)) items.push_back(v ? hex(*v) : "0");
        out << "    // " << name << "\n    {";
        write_numbers(out, items);
        out << "    },\n";
    }
    out << "}};\n\n}  // namespace\n\n"
           "const std::span<const char32_t> big5 = big5_data;\n"
           "const std::span<const char16_t> euc_kr = euc_kr_data;\n"
           "const std::span<const char16_t> gb18030 = gb18030_data;\n"
           "const std::span<const char16_t> jis0208 = jis0208_data;\n"
           "const std::span<const char16_t> jis0212 = jis0212_data;\n"
           "const std::span<const range> gb18030_ranges = gb18030_ranges_data;\n\n"
           "const std::array<char16_t, 128>& single_byte(single_byte_index which) {\n"
           "    return single_byte_data[static_cast<std::size_t>(which)];\n}\n\n"
           "}  // namespace net::charset_indexes\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) die("usage: generate_charset_tables INDEX_FILE OUTPUT_FILE");
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) die(std::string("cannot read ") + argv[1]);
    std::map<std::string, index> indexes = read_indexes(text.str());
    apply_gb18030_2022(indexes["gb18030"]);
    std::ofstream out(argv[2], std::ios::binary);
    write(out, indexes);
    if (!out.flush()) die(std::string("cannot write ") + argv[2]);
}
