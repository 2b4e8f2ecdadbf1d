// Writes net/charset_tables_data.cpp: what glibc's iconv makes of every byte sequence in each
// charset of net::charset_tables::names, as byte trees the decoder walks without iconv.
//
// Each tree is found by asking iconv: a byte that iconv wants more after leads to a node of its
// own, one for each such prefix, and equal nodes are stored once. Escape sequences that switch
// state (ISO-2022-JP) get a tree per state, GB18030's four-byte characters a table of ranges,
// and letters that iconv holds back to compose with a following mark (windows-1255, -1258) the
// list of what combines. Anything iconv does that this shape cannot hold stops the program.
//
//   generate_charset_tables OUTPUT_FILE

#include <gnu/libc-version.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "net/charset_tables.h"
#include "net/utf8_writing.h"

namespace {

using namespace net::charset_tables;
using node = std::array<std::uint32_t, node_size>;

[[noreturn]] void die(const std::string& what) {
    std::cerr << "generate_charset_tables: " << what << "\n";
    std::exit(1);
}

std::string hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (const char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

std::u32string from_utf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

struct answer {
    int error = 0;  // 0, EILSEQ or EINVAL
    std::size_t consumed = 0;
    std::u32string out;      // before returning to the initial state
    std::u32string flushed;  // written by the return to the initial state, after success
};

class converter {
  public:
    explicit converter(const std::string& charset) : cd_(iconv_open("UTF-8", charset.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) die("iconv does not know " + charset);
    }
    ~converter() { iconv_close(cd_); }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    // What one conversion call from the initial state makes of prefix + bytes; the prefix (an
    // escape sequence) must convert silently, and consumed counts bytes after it.
    answer ask(std::string_view prefix, std::string_view bytes) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string input = std::string(prefix) + std::string(bytes);
        char* in = input.data();
        std::size_t in_left = input.size();
        char buffer[256];
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        answer a;
        if (iconv(cd_, &in, &in_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
            a.error = errno;
        }
        const auto taken = static_cast<std::size_t>(in - input.data());
        if (taken < prefix.size() || (dst != buffer && !prefix.empty() && taken == 0)) {
            die("an escape sequence did not convert silently: " + hex(prefix));
        }
        a.consumed = taken - prefix.size();
        a.out = from_utf8({buffer, static_cast<std::size_t>(dst - buffer)});
        if (a.error == 0) {
            char* mark = dst;
            iconv(cd_, nullptr, nullptr, &dst, &dst_left);
            a.flushed = from_utf8({mark, static_cast<std::size_t>(dst - mark)});
        }
        return a;
    }

  private:
    iconv_t cd_;
};

bool four_byte_shape(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    return s.size() == 4 && at(0) >= 0x81 && at(0) <= 0xFE && at(1) >= 0x30 && at(1) <= 0x39 &&
           at(2) >= 0x81 && at(2) <= 0xFE && at(3) >= 0x30 && at(3) <= 0x39;
}

std::uint32_t four_byte_index(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(s[i] & 0xFF); };
    return (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
}

struct table {
    std::string name;
    std::vector<node> nodes;
    std::map<node, std::uint32_t> known;
    std::vector<std::uint32_t> roots;
    std::vector<std::string> escapes;  // the sequence that enters each state; "" the initial
    std::vector<std::array<char32_t, 2>> two;
    std::map<std::uint32_t, std::uint32_t> four;  // index -> code point, or invalid_range | n
    std::set<char32_t> held;
    std::map<std::pair<char32_t, char32_t>, std::pair<char32_t, bool>> compositions;
};

class builder {
  public:
    builder(table& t, converter& c) : t_(t), c_(c) {}

    void build() {
        t_.escapes.push_back("");
        for (std::size_t state = 0; state < t_.escapes.size(); ++state) {
            prefix_ = t_.escapes[state];
            t_.roots.push_back(node_after(""));
        }
        if (t_.nodes.size() == 1) find_compositions();
    }

  private:
    std::uint32_t node_after(const std::string& sequence) {
        node n{};
        for (std::size_t b = 0; b < node_size; ++b) {
            const std::string s = sequence + static_cast<char>(b);
            n[b] = classify(s, c_.ask(prefix_, s));
        }
        const auto [it, added] = t_.known.emplace(n, static_cast<std::uint32_t>(t_.nodes.size()));
        if (added) t_.nodes.push_back(n);
        return it->second;
    }

    std::uint32_t classify(const std::string& s, const answer& a) {
        const std::string where = t_.name + " " + hex(prefix_) + "| " + hex(s);
        const std::u32string text = a.out + a.flushed;
        if (!a.out.empty() && s.size() > 1) {
            const answer rest = c_.ask(prefix_, s.substr(1));
            if (a.error == rest.error && a.consumed == rest.consumed + 1 &&
                a.out.substr(1) == rest.out && a.flushed == rest.flushed) {
                return outcome(step::lone_byte, a.out[0]);
            }
        }
        if (a.error == EINVAL) {
            if (!a.out.empty() || a.consumed != 0 || s.size() >= 4) die("incomplete: " + where);
            return outcome(step::more, node_after(s));
        }
        if (a.error == EILSEQ) {
            if (!a.out.empty()) die("rejected after output: " + where);
            if (four_byte_shape(s)) {
                t_.four[four_byte_index(s)] =
                    invalid_range | static_cast<std::uint32_t>(a.consumed);
                return outcome(step::four_byte, 0);
            }
            return outcome(step::invalid, static_cast<std::uint32_t>(a.consumed));
        }
        if (a.error != 0 || a.consumed != s.size()) die("unexpected answer: " + where);
        if (text.empty()) {
            if (s[0] != '\x1B') die("silent sequence that is no escape: " + where);
            return outcome(step::shift, state_entered_by(s));
        }
        if (text.size() == 1 && four_byte_shape(s)) {
            t_.four[four_byte_index(s)] = text[0];
            return outcome(step::four_byte, 0);
        }
        if (text.size() == 1) {
            if (s.size() == 1 && a.out.empty()) t_.held.insert(text[0]);
            return outcome(step::emit, text[0]);
        }
        if (text.size() == 2 && a.flushed.empty()) {
            t_.two.push_back({text[0], text[1]});
            return outcome(step::emit_two, static_cast<std::uint32_t>(t_.two.size() - 1));
        }
        die("more than one character: " + where);
    }

    std::uint32_t state_entered_by(const std::string& escape) {
        for (std::size_t i = 0; i < t_.escapes.size(); ++i) {
            if (t_.escapes[i] == escape) return static_cast<std::uint32_t>(i);
        }
        t_.escapes.push_back(escape);
        return static_cast<std::uint32_t>(t_.escapes.size() - 1);
    }

    // A held letter and each byte after it: nothing written means the two composed into the
    // character that is now held; anything else must be the plain order of the two.
    void find_compositions() {
        if (t_.held.empty()) return;
        const node& root = t_.nodes[t_.roots[0]];
        std::deque<std::pair<std::string, char32_t>> queue;
        std::set<char32_t> seen;
        for (std::size_t b = 0; b < node_size; ++b) {
            const char32_t cp = value_of(root[b]);
            if (step_of(root[b]) == step::emit && t_.held.count(cp) && seen.insert(cp).second) {
                queue.emplace_back(std::string(1, static_cast<char>(b)), cp);
            }
        }
        while (!queue.empty()) {
            const auto [sequence, held] = queue.front();
            queue.pop_front();
            for (std::size_t b = 0; b < node_size; ++b) {
                if (step_of(root[b]) != step::emit) continue;
                const char32_t next = value_of(root[b]);
                const std::string s = sequence + static_cast<char>(b);
                const answer a = c_.ask("", s);
                const std::string where = t_.name + " " + hex(s);
                if (a.error != 0) die("a held letter and a character rejected: " + where);
                if (a.out.empty()) {
                    if (a.flushed.size() != 1) die("composed into more than one: " + where);
                    t_.compositions[{held, next}] = {a.flushed[0], true};
                    if (seen.insert(a.flushed[0]).second) queue.emplace_back(s, a.flushed[0]);
                    continue;
                }
                if (a.out.size() == 1 && a.out[0] != held && a.flushed.empty()) {
                    t_.compositions[{held, next}] = {a.out[0], false};
                    continue;
                }
                const bool holds_next = t_.held.count(next) > 0;
                const std::u32string plain =
                    holds_next ? std::u32string{held} : std::u32string{held, next};
                const std::u32string after = holds_next ? std::u32string{next} : U"";
                if (a.out != plain || a.flushed != after)
                    die("neither composed nor plain: " + where);
            }
        }
    }

    table& t_;
    converter& c_;
    std::string prefix_;
};

// --- writing -----------------------------------------------------------------------------------

std::string identifier(std::string_view name) {
    std::string out;
    for (const char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? std::tolower(c) : '_';
    return out;
}

class words {
  public:
    explicit words(std::ostream& out) : out_(out) {}
    void add(const std::string& w) {
        if (column_ + w.size() > 96) {
            out_ << "\n";
            column_ = 0;
        }
        out_ << (column_ == 0 ? "    " : " ") << w;
        column_ += w.size() + 1;
    }
    void add(std::uint32_t w) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%X,", w);
        add(buf);
    }
    ~words() {
        if (column_ != 0) out_ << "\n";
    }

  private:
    std::ostream& out_;
    std::size_t column_ = 0;
};

// Code points that nodes share, often whole rows that several charsets have in common (JIS X
// 0208 in three Japanese charsets, GBK inside GB18030), written once as UTF-8 text.
std::u32string shared;

std::uint32_t offset_in_shared(const std::u32string& code_points) {
    std::size_t at = shared.find(code_points);
    if (at == std::u32string::npos) {
        at = shared.size();
        shared += code_points;
    }
    return static_cast<std::uint32_t>(at);
}

void write_node(words& w, const node& n) {
    std::u32string singles;  // emitted code points waiting to be written
    const auto write_singles = [&] {
        if (singles.size() >= 4) {
            w.add(run_mark | run_copies | static_cast<std::uint32_t>(singles.size()));
            w.add(offset_in_shared(singles));
        } else {
            for (const char32_t cp : singles) w.add(outcome(step::emit, cp));
        }
        singles.clear();
    };
    for (std::size_t i = 0; i < node_size;) {
        const std::uint32_t v = n[i];
        const bool counts = step_of(v) == step::emit || step_of(v) == step::more;
        std::size_t same = i + 1, counted = i + 1;
        while (same < node_size && n[same] == v) ++same;
        while (counts && counted < node_size && n[counted] == v + (counted - i)) ++counted;
        const std::size_t run = std::max(same, counted) - i;
        if (run < 8 && step_of(v) == step::emit) {
            singles += static_cast<char32_t>(value_of(v));
            ++i;
            continue;
        }
        write_singles();
        if (run >= 2) {
            w.add(run_mark | (counted > same ? run_counts : 0) | static_cast<std::uint32_t>(run));
        }
        w.add(v);
        i += std::max<std::size_t>(run, 1);
    }
    write_singles();
}

// The shared code points as a UTF-8 literal, escaping what would not read well in source.
void write_shared(std::ostream& out) {
    out << "constexpr std::u8string_view shared_text =\n";
    std::string line;
    const auto end_line = [&] {
        out << "    u8\"" << line << "\"\n";
        line.clear();
    };
    for (const char32_t cp : shared) {
        const bool plain = cp >= 0xA0 && !(cp >= 0xE000 && cp < 0xF900) && cp < 0xF0000 &&
                           cp != 0xFEFF && !(cp >= 0xFFF0 && cp <= 0xFFFF) &&
                           !(cp >= 0x300 && cp < 0x370) && !(cp >= 0x2000 && cp < 0x2070);
        char buf[16];
        if (plain) {
            net::append_utf8(line, cp);
        } else {
            std::snprintf(buf, sizeof buf, cp < 0x10000 ? "\\u%04X" : "\\U%08X",
                          static_cast<unsigned>(cp));
            line += buf;
        }
        if (line.size() >= 90) end_line();
    }
    if (!line.empty()) end_line();
    out << "    ;\n\n";
}

template <typename T, typename F>
std::string array(std::ostream& out, const std::string& type, const std::string& name,
                  const std::vector<T>& items, F each) {
    if (items.empty()) return "{}";
    out << "constexpr " << type << " " << name << "[] = {\n";
    {
        words w(out);
        for (const T& item : items) each(w, item);
    }
    out << "};\n\n";
    return name;
}

std::vector<code_range> ranges(const std::map<std::uint32_t, std::uint32_t>& values, bool counts) {
    std::vector<code_range> out;
    for (const auto& [index, value] : values) {
        if (!out.empty()) {
            code_range& last = out.back();
            const bool grows = counts && !(value & invalid_range);
            if (last.first_index + last.count == index &&
                last.first_value + (grows ? last.count : 0) == value) {
                ++last.count;
                continue;
            }
        }
        out.push_back({index, 1, value});
    }
    return out;
}

void write(std::ostream& out, const std::vector<table>& tables) {
    out << "// Generated by tools/charset_tables/generate_charset_tables.cpp from the iconv of GNU "
           "C "
           "Library "
        << gnu_get_libc_version() << ". Do not edit.\n// clang-format off\n\n"
        << "#include \"net/charset_tables.h\"\n\nnamespace net::charset_tables {\nnamespace {\n\n";
    std::vector<std::string> rows;
    for (const table& t : tables) {
        const std::string id = identifier(t.name);
        const auto add_word = [](words& w, std::uint32_t v) { w.add(v); };
        const auto add_range = [](words& w, const code_range& r) {
            w.add("{" + std::to_string(r.first_index) + ", " + std::to_string(r.count) + ", " +
                  std::to_string(r.first_value) + "},");
        };
        const std::string nodes = array(out, "std::uint32_t", id + "_nodes", t.nodes,
                                        [](words& w, const node& n) { write_node(w, n); });
        const std::string roots = array(out, "std::uint32_t", id + "_roots", t.roots, add_word);
        const std::string two =
            array(out, "std::array<char32_t, 2>", id + "_two", t.two,
                  [](words& w, const std::array<char32_t, 2>& p) {
                      w.add("{U'\\x" +
                            (std::ostringstream()
                             << std::hex << std::uppercase << static_cast<std::uint32_t>(p[0]))
                                .str() +
                            "', U'\\x" +
                            (std::ostringstream()
                             << std::hex << std::uppercase << static_cast<std::uint32_t>(p[1]))
                                .str() +
                            "'},");
                  });
        const std::string four =
            array(out, "code_range", id + "_four_byte", ranges(t.four, true), add_range);
        std::map<std::uint32_t, std::uint32_t> held_values;
        for (const char32_t cp : t.held) held_values[cp] = 0;
        const std::string held =
            array(out, "code_range", id + "_held", ranges(held_values, false), add_range);
        std::vector<composition> compositions;
        for (const auto& [key, result] : t.compositions) {
            compositions.push_back({key.first, key.second, result.first, result.second});
        }
        const std::string composed =
            array(out, "composition", id + "_compositions", compositions,
                  [](words& w, const composition& c) {
                      w.add("{" + std::to_string(c.held) + ", " + std::to_string(c.next) + ", " +
                            std::to_string(c.result) + (c.result_held ? ", true}," : ", false},"));
                  });
        rows.push_back("    {\"" + t.name + "\", " + nodes + ", " + roots + ", " + two + ", " +
                       four + ", " + held + ", " + composed + "},\n");
    }
    write_shared(out);
    out << "constexpr std::array<charset, names.size()> tables = {{\n";
    for (const std::string& row : rows) out << row;
    out << "}};\n\n}  // namespace\n\nstd::span<const charset> all() { return tables; }\n\n"
        << "std::u8string_view shared_code_points() { return shared_text; }\n\n"
        << "}  // namespace net::charset_tables\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) die("usage: generate_charset_tables OUTPUT_FILE");
    std::vector<table> tables;
    for (const std::string_view name : names) {
        table& t = tables.emplace_back();
        t.name = name;
        converter c(t.name);
        builder(t, c).build();
        std::cerr << t.name << ": " << t.nodes.size() << " nodes, " << t.roots.size() << " states, "
                  << t.two.size() << " pairs, " << t.four.size() << " four-byte, "
                  << t.compositions.size() << " compositions\n";
    }
    std::ofstream out(argv[1], std::ios::binary);
    write(out, tables);
    if (!out.flush()) die(std::string("cannot write ") + argv[1]);
}
