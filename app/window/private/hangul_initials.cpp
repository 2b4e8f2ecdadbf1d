#include "app/window/private/hangul_initials.h"

namespace {

// The syllables U+AC00 to U+D7A3 come in blocks of 588 (21 vowels by 28 finals) for each of the
// 19 initial consonants, in this order; here each as the compatibility jamo that a user types.
constexpr char32_t first_syllable = 0xAC00;
constexpr char32_t last_syllable = 0xD7A3;
constexpr char32_t syllables_per_initial = 21 * 28;
constexpr char32_t initials[] = U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
static_assert(sizeof(initials) / sizeof(initials[0]) == 19 + 1);

// The initial consonant of a precomposed syllable, or nothing for any other character.
char32_t initial_of(char16_t c) {
    if (c < first_syllable || c > last_syllable) return 0;
    return initials[(c - first_syllable) / syllables_per_initial];
}

}  // namespace

bool starts_with_letter(const QString& name, const QString& letter) {
    if (name.startsWith(letter, Qt::CaseInsensitive)) return true;
    if (letter.size() != 1 || name.isEmpty()) return false;
    const char32_t initial = initial_of(name.front().unicode());
    return initial != 0 && initial == letter.front().unicode();
}
