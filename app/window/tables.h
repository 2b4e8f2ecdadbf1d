#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class QTreeWidget;
class QWidget;

// The results table and the account table, and the operations that the handlers share on them.
namespace tables {

// One column of a table: its heading, starting width and the width it never goes below.
struct column_spec {
    const char* heading;
    int width;
    int min_width;
};

// The columns of each table by name, in order: the first is the sequence number, the others hold
// a row's cells. Every read of a column goes through these, so that a column added or moved is
// changed here alone.
enum class results_column { number, name, job, base_lv, job_lv, guild_name, on_off, count };
enum class account_column { number, name, c_code, aid, count };

// Both tables' names stand in the same column, where a typed letter looks for them.
inline constexpr int name_column = static_cast<int>(results_column::name);
static_assert(name_column == static_cast<int>(account_column::name));

// The columns' specs, in the order above.
inline constexpr std::array<column_spec, static_cast<std::size_t>(results_column::count)>
    results_columns{{
        {"순번", 40, 40},
        {"캐릭명", 120, 120},
        {"직업", 120, 120},
        {"Base Lv.", 60, 60},
        {"Job Lv.", 60, 60},
        {"길드명", 120, 120},
        {"접속여부", 60, 60},
    }};
// The account table's columns keep the toolkit's usual minimum of 20 px.
inline constexpr std::array<column_spec, static_cast<std::size_t>(account_column::count)>
    account_columns{{
        {"순번", 40, 20},
        {"캐릭명", 120, 20},
        {"C-Code", 120, 20},
        {"계정 ID", 60, 20},
    }};

// A table with centred headings and cells, single selection, columns that share extra width
// and can be dragged wider but not below their minimum, and a height of its heading and ten
// rows.
QTreeWidget* make_table(std::span<const column_spec> columns, QWidget* parent);

// The key of the row at 0-based position i of a fill: "0번", "1번", …
QString row_key(int position);

// Where a row keeps its key: the data of its first cell in this role.
inline constexpr int row_key_role = Qt::UserRole;

// Removes every row of the table.
void clear(QTreeWidget* table);

// Appends the rows in order, each keyed by its position and numbered from 1; the cells are the
// columns after the number, in order.
void fill(QTreeWidget* table, const std::vector<QStringList>& rows);

// fill with records, each turned into its cells by cells_of.
template <typename Record, typename Cells>
void fill(QTreeWidget* table, const std::vector<Record>& records, Cells cells_of) {
    std::vector<QStringList> rows;
    rows.reserve(records.size());
    for (const Record& r : records) rows.push_back(cells_of(r));
    fill(table, rows);
}

// The text in a column of the selected row, or nothing without a selection.
std::optional<QString> selected_cell(const QTreeWidget* table, results_column column);
std::optional<QString> selected_cell(const QTreeWidget* table, account_column column);

}  // namespace tables
