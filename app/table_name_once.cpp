#include "app/table_name_once.h"

#include <QAccessible>
#include <QLibraryInfo>
#include <QTreeWidget>
#include <QVersionNumber>

namespace {

// Qt's own interface of a table, with no help text. Qt 6.8 returns the table's name for every
// text but its description, the help text included. Qt's table interface is private to Qt, so
// this one passes every other call on to it.
//
// It must be the interface that Qt hands out for the table, since the table's cells name it as
// their parent and the bridges find the table's events through it. Qt 6.8 keeps every interface
// made for an object and hands out the one made last (its cache is a QMultiHash, whose values()
// start with the newest), so the interface below, made right after Qt's own, is that one. Both
// are deleted together with the table.
class help_free_table final : public QAccessibleInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    ,
                              public QAccessibleSelectionInterface
#endif
{
  public:
    explicit help_free_table(QAccessibleInterface* qt_table) : qt_(qt_table) {}

    bool isValid() const override { return qt_->isValid(); }
    QObject* object() const override { return qt_->object(); }
    QWindow* window() const override { return qt_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return qt_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    QAccessibleInterface* child(int index) const override { return qt_->child(index); }
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return qt_->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Help ? QString() : qt_->text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void virtual_hook(int id, void* data) override { qt_->virtual_hook(id, data); }

    // Only the kinds that are known here: Qt's selection interface checks that a cell's parent
    // is itself, which is this interface now, so it is never handed out.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return qt_->interface_cast(t);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        if (t == QAccessible::SelectionInterface)
            return static_cast<QAccessibleSelectionInterface*>(this);
#endif
        return nullptr;
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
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
#endif

  private:
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QAccessibleSelectionInterface* qt_selection() const { return qt_->selectionInterface(); }
    QAccessibleTableCellInterface* own_cell(QAccessibleInterface* child) const {
        if (child == nullptr || child->parent() != this) return nullptr;
        return child->tableCellInterface();
    }
#endif

    QAccessibleInterface* qt_;  // owned by Qt's cache, like this one
};

bool making_qt_table = false;

QAccessibleInterface* help_free_interface(const QString& class_name, QObject* object) {
    auto* table = qobject_cast<QTreeWidget*>(object);
    // Asked once per class from the table's own up: answered for the first.
    if (table == nullptr || making_qt_table || class_name != table->metaObject()->className())
        return nullptr;
    making_qt_table = true;
    QAccessibleInterface* qt_table = QAccessible::queryAccessibleInterface(table);
    making_qt_table = false;
    if (qt_table == nullptr || qt_table->tableInterface() == nullptr) return nullptr;
    return new help_free_table(qt_table);
}

}  // namespace

bool table_names_kept_once() {
    const QVersionNumber qt = QLibraryInfo::version();
    return qt >= QVersionNumber(6, 8) && qt < QVersionNumber(6, 9);
}

void say_table_names_once() {
    static const bool installed = [] {
        if (table_names_kept_once()) QAccessible::installFactory(help_free_interface);
        return true;
    }();
    Q_UNUSED(installed);
}
