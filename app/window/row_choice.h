#pragma once

class QTreeWidget;

// In a table whose selection starts a slow lookup, only a left press and the keyboard choose a
// row: other buttons select nothing, and a drag after the press changes nothing. Letters choose
// as choose_rows_by_first_letter says.
void choose_rows_by_left_press_and_keys(QTreeWidget* table);

// Each letter typed in the table chooses the next row after the selected one (from the top when
// none is selected), going round past the last, whose name (tables::name_column) starts with that
// letter; with no such row the selection stays. What was typed before, and how long ago, plays no
// part: Qt's own search joins the letters typed within QApplication::keyboardInputInterval into
// one prefix, and in the results table each row chosen runs a lookup, which drops the keys typed
// meanwhile and can outlast the interval, so a prefix would be found or not by the clock.
// An input method's letters choose the same way (ㅂ the next name whose first syllable begins
// with ㅂ, then 바 by that syllable); what it composes is shown nowhere, and is dropped when the
// focus leaves the table, however it leaves, so that no other control gets it. The table answers
// the input method's questions itself: Qt turns input methods off on views whose items are not
// editable, and clears Qt::WA_InputMethodEnabled at each change of the current row, which would
// commit the consonant the moment it chose a row.
void choose_rows_by_first_letter(QTreeWidget* table);
