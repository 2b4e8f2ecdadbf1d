#pragma once

class QStatusBar;
class QString;

// Makes the status line's accessible name its message (with no message, "상태"), so that a screen
// reader reads the message and hears each new one as a change of that name, and gives it a place
// beside the message where a running lookup shows how far it has got.
void set_up_status_line(QStatusBar* status_line);

// Shows how far a running lookup has got, for the eye: beside the message, which stays as it was,
// so that the status line's name is not said to change when it has not.
void show_progress(QStatusBar* status_line, const QString& message);

// Shows a message on the status line, which also becomes its accessible name, without announcing
// it: that a lookup began is announced only once it has gone on for a while (window_run). The
// progress beside it is cleared.
void show_unannounced(QStatusBar* status_line, const QString& message);

// Shows how a lookup ended on the status line and announces it to screen readers as an outcome,
// wherever the focus is. The same message as before is told again, since it is news of
// another lookup; the status bar itself signals only changes.
void show_status(QStatusBar* status_line, const QString& message);
