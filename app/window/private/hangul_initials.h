#pragma once

#include <QString>

// Whether the name starts with the typed letter, in either case. A Hangul consonant typed alone
// (ㄱ … ㅎ, as an input method shows it before a vowel follows) also stands for every syllable
// that it begins: ㅂ for 바, 별 and 봄, but not for 빠, which begins with ㅃ.
bool starts_with_letter(const QString& name, const QString& letter);
