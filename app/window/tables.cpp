#include "app/window/tables.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "app/accessibility/accessibility.h"
#include "app/event_hook.h"
#include "app/utf8_text.h"
#include "app/window/private/column_stretch.h"

namespace tables {

namespace {

constexpr int visible_rows = 10;

// The row height that the table's own height was made for, kept on the table so that every row
// a fill adds is that tall.
constexpr const char* row_height_property = "orlumen_row_height";

// The height of one row in this table's font and style, measured on a row made for the purpose.
// Its cells hold Hangul as the real rows do: where Hangul comes from a fallback font with taller
// lines (as on Windows), a row of digits alone would measure too short.
int row_height(QTreeWidget* table) {
    auto* probe =
        new QTreeWidgetItem(table, QStringList{QStringLiteral("0"), QStringLiteral("가")});
    const int height = table->sizeHintForRow(0);
    delete probe;
    return height;
}

// Taking the focus, the view puts its current row on the first row without selecting it, and an
// arrow key would then move on from there: the first Down would choose the second row. With no
// row selected, the first Up or Down chooses the first row instead.
void first_arrow_chooses_first_row(QTreeWidget* table) {
    new event_gate(table, [table](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        if (!arrow || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (table->topLevelItemCount() == 0 || !table->selectedItems().isEmpty()) return false;
        // The view's current cell is already in the first row, in the column it keeps; choosing
        // that row moves no cell, so the view tells screen readers of nothing, and this does.
        const QModelIndex current = table->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        table->setCurrentItem(table->topLevelItem(0), column,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (current == table->currentIndex()) accessibility::tell_focus_on_row(table, 0);
        return true;
    });
}

}  // namespace

QTreeWidget* make_table(std::span<const column_spec> columns, QWidget* parent) {
    auto* table = new QTreeWidget(parent);
    table->setColumnCount(static_cast<int>(columns.size()));
    QStringList headings;
    std::vector<int> widths, min_widths;
    for (const column_spec& c : columns) {
        headings << from_utf8(c.heading);
        widths.push_back(c.width);
        min_widths.push_back(c.min_width);
    }
    table->setHeaderLabels(headings);
    table->setRootIsDecorated(false);
    table->setItemsExpandable(false);
    table->setIndentation(0);
    table->setUniformRowHeights(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSortingEnabled(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the band has its own bar
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QHeaderView* header = table->header();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    stretch_columns(table, widths, min_widths);

    const int frame = 2 * table->frameWidth();
    const int row = row_height(table);
    table->setProperty(row_height_property, row);
    table->setFixedHeight(header->sizeHint().height() + visible_rows * row + frame);
    first_arrow_chooses_first_row(table);
    return table;
}

QString row_key(int position) { return QString::number(position) + QStringLiteral("번"); }

void clear(QTreeWidget* table) { table->clear(); }

void fill(QTreeWidget* table, const std::vector<QStringList>& rows) {
    // A row of Latin text alone would be shorter where Hangul comes from a fallback font with
    // taller lines, and more than ten rows would show; every row is at least the measured height.
    const QSize row_size(0, table->property(row_height_property).toInt());
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* item = new QTreeWidgetItem(QStringList{QString::number(i + 1)} + rows[i]);
        item->setData(0, row_key_role, row_key(i));
        item->setSizeHint(0, row_size);
        for (int c = 0; c < item->columnCount(); ++c) {
            item->setTextAlignment(c, Qt::AlignCenter);
            item->setData(c, Qt::AccessibleTextRole,
                          accessibility::spoken_cell(table->headerItem()->text(c), item->text(c)));
        }
        items << item;
    }
    table->addTopLevelItems(items);
}

namespace {

std::optional<QString> selected_cell(const QTreeWidget* table, int column) {
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return selected.front()->text(column);
}

}  // namespace

std::optional<QString> selected_cell(const QTreeWidget* table, results_column column) {
    return selected_cell(table, static_cast<int>(column));
}

std::optional<QString> selected_cell(const QTreeWidget* table, account_column column) {
    return selected_cell(table, static_cast<int>(column));
}

}  // namespace tables
