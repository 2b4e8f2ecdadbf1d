// The ISO-2022-JP decoder of the WHATWG Encoding Standard: escape sequences switch between ASCII,
// JIS X 0201 Roman, halfwidth katakana and JIS X 0208, and two escape sequences with nothing
// between them are an error, so that a page cannot hide text behind empty switches.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

namespace {

enum class state { ascii, roman, katakana, lead_byte, trail_byte, escape_start, escape };

// The state an escape sequence ESC lead byte switches to, if it is one the decoder knows.
bool escape_target(unsigned lead, unsigned b, state& target) {
    if (lead == 0x28 && b == 0x42) {
        target = state::ascii;
    } else if (lead == 0x28 && b == 0x4A) {
        target = state::roman;
    } else if (lead == 0x28 && b == 0x49) {
        target = state::katakana;
    } else if (lead == 0x24 && (b == 0x40 || b == 0x42)) {
        target = state::lead_byte;
    } else {
        return false;
    }
    return true;
}

class decoder {
  public:
    explicit decoder(std::string_view bytes) : bytes_(bytes), out_(reserved_for(bytes)) {}

    std::string run() && {
        while (step()) {
        }
        return std::move(out_);
    }

  private:
    // Reads the byte at i_, or the end of the input; false when decoding has finished.
    bool step() {
        const bool end = i_ == bytes_.size();
        const unsigned b = end ? 0 : byte_at(bytes_, i_);
        switch (state_) {
            case state::ascii:
            case state::roman:
            case state::katakana:
            case state::lead_byte:
                if (end) return false;
                ++i_;
                if (b == 0x1B) {
                    state_ = state::escape_start;
                    return true;
                }
                output_flag_ = false;
                character(b);
                return true;
            case state::trail_byte:
                state_ = state::lead_byte;
                if (end) {
                    error();  // the end is then read again in the lead byte state
                    return true;
                }
                ++i_;
                if (b == 0x1B) {
                    state_ = state::escape_start;
                    error();
                } else if (in(b, 0x21, 0x7E)) {
                    put_or_error(out_,
                                 charset_indexes::code_point(charset_indexes::jis0208,
                                                             (lead_ - 0x21) * 94 + (b - 0x21)));
                } else {
                    error();
                }
                return true;
            case state::escape_start:
                if (!end && (b == 0x24 || b == 0x28)) {
                    lead_ = b;
                    state_ = state::escape;
                    ++i_;
                    return true;
                }
                // The byte (or the end) is read again in the state before the escape.
                output_flag_ = false;
                state_ = output_state_;
                error();
                return true;
            case state::escape: {
                state target = state::ascii;
                if (!end && escape_target(lead_, b, target)) {
                    ++i_;
                    state_ = output_state_ = target;
                    const bool empty_switch = output_flag_;
                    output_flag_ = true;
                    if (empty_switch) error();
                    return true;
                }
                // The lead and the byte are read again in the state before the escape.
                --i_;
                output_flag_ = false;
                state_ = output_state_;
                error();
                return true;
            }
        }
        return false;
    }

    // A byte other than ESC in one of the states that read characters.
    void character(unsigned b) {
        switch (state_) {
            case state::ascii:
                if (b <= 0x7F && b != 0x0E && b != 0x0F) return append_utf8(out_, b);
                break;
            case state::roman:
                if (b == 0x5C) return append_utf8(out_, 0x00A5);
                if (b == 0x7E) return append_utf8(out_, 0x203E);
                if (b <= 0x7F && b != 0x0E && b != 0x0F) return append_utf8(out_, b);
                break;
            case state::katakana:
                if (in(b, 0x21, 0x5F)) return append_utf8(out_, 0xFF61 - 0x21 + b);
                break;
            case state::lead_byte:
                if (in(b, 0x21, 0x7E)) {
                    lead_ = b;
                    state_ = state::trail_byte;
                    return;
                }
                break;
            default:
                break;
        }
        error();
    }

    void error() { out_ += replacement_character; }

    std::string_view bytes_;
    std::string out_;
    std::size_t i_ = 0;
    state state_ = state::ascii;
    state output_state_ = state::ascii;
    unsigned lead_ = 0;
    bool output_flag_ = false;
};

}  // namespace

std::string iso_2022_jp(std::string_view bytes) { return decoder(bytes).run(); }

}  // namespace net::legacy_decoders
