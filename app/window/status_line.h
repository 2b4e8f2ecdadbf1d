#pragma once

class QStatusBar;
class QString;

// The status line tells how the last lookup ended; its accessible name is its message (with no
// message, "상태"), so a screen reader reads the message and hears each new one as a change of
// that name.

// Gives the status line a place beside its message where a running lookup shows how far it has
// got.
void set_up_status_line(QStatusBar* status_line);

// Shows how far a running lookup has got, for the eye: beside the message, which stays as it was,
// so that the status line's name is not said to change when it has not.
void show_progress(QStatusBar* status_line, const QString& message);

// Shows a message on the status line, which becomes its name, and clears the progress beside it.
// The same message as before is told again, since it is news of another lookup; the status bar
// itself tells only of changes. Nothing is announced: that is the run's to decide.
void show_message(QStatusBar* status_line, const QString& message);
