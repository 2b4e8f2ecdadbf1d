#pragma once

#include <QAccessible>

namespace accessibility {

// Qt's own interface of a table, with no help text: every call but that one is passed on to it,
// since Qt's table interface is private to Qt. It offers the table interface and no other kind;
// help_free_table() makes one, with a selection of its own where this Qt has the kind.
class help_free_table : public QAccessibleInterface {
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
        return t == QAccessible::TableInterface ? qt_->interface_cast(t) : nullptr;
    }

  protected:
    QAccessibleInterface* qt_;  // owned by Qt's cache, like this one
};

// The interface to put in front of Qt's: one file per Qt version.
QAccessibleInterface* help_free_table_of(QAccessibleInterface* qt_table);

}  // namespace accessibility
