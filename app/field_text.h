#pragma once

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <string>

// The text of a field as UTF-8, with a Hangul syllable that the input method is still composing
// committed first, so that it is part of what is read and does not linger afterwards.
inline std::string field_text(const QLineEdit* field) {
    if (field->hasFocus()) QGuiApplication::inputMethod()->commit();
    return field->text().toStdString();
}
