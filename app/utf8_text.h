#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every crossing between the lookups' UTF-8 and Qt's text goes through these two, whole. Qt's
// own QString::fromUtf8 and fromStdString take a leading EF BB BF for a byte-order mark and drop
// it, but here it is U+FEFF at the start of a value that a page gave, and it stays.
QString from_utf8(std::string_view utf8);
std::string to_utf8(const QString& text);
