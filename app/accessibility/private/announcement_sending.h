#pragma once

class QAccessibleInterface;
class QString;
class QWidget;

namespace accessibility {

enum class politeness { polite, assertive };

// Sends an announcement the way this Qt can: one file per Qt version.
void send_announcement(QWidget* source, const QString& message, politeness how);

// The interface of the object that stands in for an announcement where Qt has none, for a widget
// that is one; nullptr otherwise.
QAccessibleInterface* notice_interface(QWidget* widget);

}  // namespace accessibility
