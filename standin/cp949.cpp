#include "standin/cp949.h"

#include <errno.h>
#include <iconv.h>

#include <stdexcept>

namespace standin {
namespace {

// Length and value of the UTF-8 sequence at the start of s, or 0 if it is not a valid one.
std::size_t utf8_sequence(std::string_view s, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return 0;
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code_point = value;
    return length;
}

class converter {
  public:
    converter() : cd_(iconv_open("CP949", "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert UTF-8 to CP949");
        }
    }
    ~converter() { iconv_close(cd_); }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    // Converts all of utf8; sets substituted when a character had to become a reference.
    std::string run(std::string_view utf8, bool& substituted) {
        std::string out;
        char buffer[1024];
        char* in = const_cast<char*>(utf8.data());
        std::size_t in_left = utf8.size();
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL: a character without a windows-949 form, or broken UTF-8.
            substituted = true;
            char32_t code_point = 0;
            std::size_t length = utf8_sequence(std::string_view(in, in_left), code_point);
            if (length == 0) {
                length = 1;
                code_point = 0xFFFD;
            }
            out += "&#" + std::to_string(static_cast<unsigned long>(code_point)) + ";";
            in += length;
            in_left -= length;
        }
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string to_cp949(std::string_view utf8) {
    bool substituted = false;
    return converter().run(utf8, substituted);
}

bool fits_cp949(std::string_view utf8) {
    bool substituted = false;
    converter().run(utf8, substituted);
    return !substituted;
}

}  // namespace standin
