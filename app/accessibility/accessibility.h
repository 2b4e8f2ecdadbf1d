#pragma once

#include <QString>
#include <chrono>
#include <optional>

class QComboBox;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QWidget;

// What screen readers and voice control get of the window beyond what Qt gives them. The window
// reaches all of it through this header; each workaround lives in a file of its own under
// private/, which says at its top which reader and which Qt need it and when it can go.
namespace accessibility {

// Installs the one accessibility factory, which gives the window's own kinds of control their
// interfaces: read-only drop-downs, text fields, the status line, and on Qt 6.8 the tables. To be
// called before the first control is made; later calls do nothing.
void install();

// While `refused()` is true, a reader's edits of a text field and its opening of a drop-down's
// list do nothing, as typing and clicking do not (one lookup runs at a time).
void refuse_edits_while(bool (*refused)());

// Each control's part, called once the window's controls and their accessible names are in
// place: the drop-down labelled by its name and its chosen label heard at each change, a text
// field's focus told before its caret, and a table entered heard with its selected row or its
// count of rows, the count announced from `announcer`.
void serve_drop_down(QComboBox* combo);
void serve_text_field(QLineEdit* field);
void serve_table(QTreeWidget* table, QWidget* announcer);

// What a reader says for a cell: its column's heading and its text. Orca reads a whole row when
// the selection moves to it, and then reads each cell's name alone, never its heading.
QString spoken_cell(const QString& heading, const QString& text);

// Tells readers that the focus is on row `row` of the table, in its current column, where the
// view itself tells nothing (its current cell did not move): Orca then reads that row.
void tell_focus_on_row(QTreeWidget* table, int row);

// Tells readers that the control's name changed though its text stays the same: a status line
// showing the same message again, which is news of another lookup.
void tell_name_again(QWidget* control);

// Whether the Qt the program runs on repeats a table's name as its help text, which the factory
// then keeps empty: Qt 6.8.
bool table_help_kept_empty();

// How readers hear one handler's run, from the control that shows its progress. The outcome is
// always announced, as soon as it can be and never dropped for a later one (assertive). The start
// is announced (polite) only if the run goes on for a while, since one said just before a quick
// outcome would only crowd it; and then the outcome keeps its distance from it, since readers drop
// an announcement that follows another too closely (Orca 48 within a tenth of a second).
struct run_announcements {
    static constexpr auto start_after = std::chrono::seconds(1);
    static constexpr auto apart = std::chrono::milliseconds(250);

    // The run's first lookup has begun and the control shows `message`.
    void began(const QString& message);
    bool has_begun() const { return !start_message.isEmpty(); }
    // Called as the run goes on: announces its start from `source` once it is due.
    void going_on(QWidget* source);
    // When the outcome may be announced: now, or a little after the start's announcement.
    std::chrono::steady_clock::time_point outcome_not_before() const;
    // Announces the outcome from `source`.
    void outcome(QWidget* source, const QString& message) const;

    const std::chrono::steady_clock::time_point run_began = std::chrono::steady_clock::now();
    QString start_message;  // empty before the first lookup
    std::optional<std::chrono::steady_clock::time_point> start_announced_at;
};

}  // namespace accessibility
