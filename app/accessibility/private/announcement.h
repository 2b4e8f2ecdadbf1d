#pragma once

class QString;
class QWidget;

namespace accessibility {

// The window's announcements, each said by readers wherever the focus is, from `source`, the
// control it belongs to; the same message again is heard again (run_announcements.cpp).
// News, such as a lookup's start or a table's count of rows, is polite: a reader says it when it
// has said what it is saying.
void announce_news(QWidget* source, const QString& message);
// How a lookup that the user asked for ended is assertive: said as soon as it can be, and never
// dropped for a later announcement.
void announce_outcome(QWidget* source, const QString& message);

}  // namespace accessibility
