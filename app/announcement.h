#pragma once

class QString;
class QWidget;

// Tells screen readers a message about something that is not where the keyboard focus is, such
// as how a lookup ended, without moving the focus. `source` is the control the message belongs
// to. Telling the same message again is heard again.
void announce(QWidget* source, const QString& message);
