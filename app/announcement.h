#pragma once

class QString;
class QWidget;

// How soon a reader is to say a message. An `outcome` (how a lookup that the user asked for
// ended) is said as soon as it can be and never dropped for a later one: on Windows UI
// Automation's NotificationProcessing_ImportantAll, where `news` is NotificationProcessing_All.
enum class urgency { news, outcome };

// Tells screen readers a message about something that is not where the keyboard focus is, such
// as how a lookup ended, without moving the focus. `source` is the control the message belongs
// to. Telling the same message again is heard again.
void announce(QWidget* source, const QString& message, urgency how = urgency::news);
