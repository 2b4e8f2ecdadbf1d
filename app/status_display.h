#pragma once

class QStatusBar;
class QString;

// Makes the status line's accessible name its message (with no message, "상태"), so that a screen
// reader reads the message and hears each new one as a change of that name.
void name_status_line_by_its_message(QStatusBar* status_line);

// Shows how far a running lookup has got, for the eye only: screen readers hear that a lookup
// began and how it ended, not each step between, so the accessible name keeps what it was and
// nothing is announced.
void show_progress(QStatusBar* status_line, const QString& message);

// Shows a message on the status line, which also becomes its accessible name, without announcing
// it: that a lookup began is announced only once it has gone on for a while (window_run).
void show_unannounced(QStatusBar* status_line, const QString& message);

// Shows that a lookup began, or how it ended, on the status line and announces it to screen
// readers, wherever the focus is. The same message as before is told again, since it is news of
// another lookup; the status bar itself signals only changes.
void show_status(QStatusBar* status_line, const QString& message);
