// From Qt 6.5 on, tables offer a selection interface, so the table in front of Qt's offers one of
// its own, built on the table interface.
#include "app/accessibility/private/help_free_table.h"

namespace accessibility {

namespace {

class selecting_table final : public help_free_table, public QAccessibleSelectionInterface {
  public:
    using help_free_table::help_free_table;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::SelectionInterface)
            return static_cast<QAccessibleSelectionInterface*>(this);
        return help_free_table::interface_cast(t);
    }

    int selectedItemCount() const override { return qt_selection()->selectedItemCount(); }
    QList<QAccessibleInterface*> selectedItems() const override {
        return qt_selection()->selectedItems();
    }
    QAccessibleInterface* selectedItem(int index) const override {
        return qt_selection()->selectedItem(index);
    }
    bool isSelected(QAccessibleInterface* child) const override {
        const QAccessibleTableCellInterface* cell = own_cell(child);
        return cell != nullptr && cell->isSelected();
    }
    // The tables select whole rows, as a cell of Qt's does in such a view.
    bool select(QAccessibleInterface* child) override {
        const QAccessibleTableCellInterface* cell = own_cell(child);
        return cell != nullptr && qt_->tableInterface()->selectRow(cell->rowIndex());
    }
    bool unselect(QAccessibleInterface* child) override {
        const QAccessibleTableCellInterface* cell = own_cell(child);
        return cell != nullptr && qt_->tableInterface()->unselectRow(cell->rowIndex());
    }
    bool selectAll() override { return qt_selection()->selectAll(); }
    bool clear() override { return qt_selection()->clear(); }

  private:
    QAccessibleSelectionInterface* qt_selection() const { return qt_->selectionInterface(); }
    QAccessibleTableCellInterface* own_cell(QAccessibleInterface* child) const {
        if (child == nullptr || child->parent() != this) return nullptr;
        return child->tableCellInterface();
    }
};

}  // namespace

QAccessibleInterface* help_free_table_of(QAccessibleInterface* qt_table) {
    return new selecting_table(qt_table);
}

}  // namespace accessibility
