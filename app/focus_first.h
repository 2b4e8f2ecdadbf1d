#pragma once

class QLineEdit;

// Lets screen readers hear that a text field has the focus before they hear of its caret and
// selection. Qt tells them of the focus only after the field has handled its focus-in event,
// which places the caret and, when tabbed into, selects the text; Orca, hearing of the caret
// first, took the field for focused already and said nothing of it (an empty field was not
// spoken at all). So the field handles its focus-in event once Qt has told of the focus.
void tell_focus_before_caret(QLineEdit* field);
