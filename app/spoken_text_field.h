#pragma once

class QLineEdit;

// Gives a single-line text field the accessible side that Qt gives it, but with the whole text as
// one run of text attributes. Qt 6.4 reports an empty run at every offset, and Orca 43, joining
// those runs, leaves out the last character when it reads the field ("77" for 777, "아" for
// 아린). To be called on a new field, before anything asks for its accessible side.
void read_text_field_whole(QLineEdit* field);
