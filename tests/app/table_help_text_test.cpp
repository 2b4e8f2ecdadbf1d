// A table's name is not its help text: Qt 6.8 repeats it there and screen readers that read help
// text say it twice. The interface the window puts in front of Qt's must still be the one that
// everything reaches the table by, with its cells, its selection and its changes working.

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "accessible_side.h"
#include "app/accessibility/accessibility.h"
#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "table_reading.h"

namespace {

// The view lays its rows out once the event loop comes round, as it does before a reader asks.
void lay_out_rows() { QCoreApplication::processEvents(); }

// Where a bridge finds the table of an event Qt sends for the view or one of its cells.
QAccessibleInterface* interface_of_event(QTreeWidget* table, int child) {
    QAccessibleEvent event(table, QAccessible::Focus);
    event.setChild(child);
    QAccessibleInterface* found = event.accessibleInterface();
    return child < 0 || found == nullptr ? found : found->parent();
}

}  // namespace

class table_help_text_test : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        if (!accessibility::table_help_kept_empty())
            QSKIP("this Qt's bridges pass no help text on, or its tables are left as Qt has them");
    }

    void names_stay_and_help_text_is_empty_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::newRow("results") << "treeview" << QStringLiteral("캐릭터 검색 결과");
        QTest::newRow("account") << "treeview1" << QStringLiteral("계정의 캐릭터 목록");
    }

    void names_stay_and_help_text_is_empty() {
        QFETCH(QString, table);
        QFETCH(QString, name);
        const auto w = shown_window();
        QAccessibleInterface* a = accessible(w->window->findChild<QTreeWidget*>(table));
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Help), QString());
        QCOMPARE(a->role(), QAccessible::Tree);
        QVERIFY(a->tableInterface() != nullptr);
    }

    // The table as the bridges meet it: one interface, whether asked for again, reached from a
    // cell or header, from its parent or from an event; its rows follow the table's changes.
    void one_interface_for_the_table() {
        gui_site site;
        const auto w = shown_window(site.where());
        QAccessibleInterface* table = accessible(w->treeview);
        QCOMPARE(table->tableInterface()->rowCount(), 0);

        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        lay_out_rows();
        QCOMPARE(accessible(w->treeview), table);
        QCOMPARE(table->tableInterface()->rowCount(), 23);

        QAccessibleInterface* cell = table->tableInterface()->cellAt(4, 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(cell->tableCellInterface()->table(), table);
        QCOMPARE(cell->text(QAccessible::Name),
                 accessibility::spoken_cell(w->treeview->headerItem()->text(1),
                                            w->treeview->topLevelItem(4)->text(1)));
        QVERIFY(table->indexOfChild(cell) >= 0);
        QCOMPARE(table->child(table->indexOfChild(cell))->text(QAccessible::Name),
                 cell->text(QAccessible::Name));
        QCOMPARE(interface_of_event(w->treeview, -1), table);
        QCOMPARE(interface_of_event(w->treeview, table->indexOfChild(cell)), table);

        QAccessibleInterface* parent = table->parent();
        QVERIFY(parent != nullptr);
        QCOMPARE(parent->child(parent->indexOfChild(table)), table);
        QCOMPARE(QAccessible::accessibleInterface(QAccessible::uniqueId(table)), table);

        // Later searches clear and refill: the table tells of it through this interface, and the
        // cells it hands out are the new rows'.
        w->search_entry->setText(QStringLiteral("바람결"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 1);
        lay_out_rows();
        QCOMPARE(table->tableInterface()->rowCount(), 1);
        QCOMPARE(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name),
                 accessibility::spoken_cell(w->treeview->headerItem()->text(1),
                                            QStringLiteral("바람결")));
        w->search_entry->setText(QStringLiteral("없는이름"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        lay_out_rows();
        QCOMPARE(table->tableInterface()->rowCount(), 0);
    }

    // The selection as UI Automation's selection items and AT-SPI's selection reach it: by the
    // table's own cells, a row at a time; another table's cell is not its child.
    void rows_chosen_through_the_table() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QSKIP("this Qt has no accessible selection interface");
#else
        gui_site site;
        const auto w = shown_window(site.where());
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        select_row(w->treeview, 0);
        QVERIFY(w->treeview1->topLevelItemCount() > 2);
        lay_out_rows();

        QAccessibleInterface* table = accessible(w->treeview1);
        QAccessibleSelectionInterface* selection = table->selectionInterface();
        QVERIFY(selection != nullptr);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 1);
        QVERIFY(!selection->isSelected(cell));
        QVERIFY(selection->select(cell));
        QCOMPARE(w->treeview1->selectedItems(), QList{w->treeview1->topLevelItem(2)});
        QVERIFY(selection->isSelected(cell));
        QVERIFY(selection->selectedItemCount() > 0);
        QCOMPARE(selection->selectedItem(0)->tableCellInterface()->rowIndex(), 2);

        QAccessibleInterface* other = accessible(w->treeview)->tableInterface()->cellAt(2, 1);
        QVERIFY(!selection->isSelected(other));
        QVERIFY(!selection->select(other));
        QVERIFY(!selection->unselect(other));
        QCOMPARE(w->treeview1->selectedItems(), QList{w->treeview1->topLevelItem(2)});

        // One row is always chosen once one has been, as with the keys.
        QVERIFY(!selection->unselect(cell));
        QVERIFY(selection->isSelected(cell));
#endif
    }

    // The window and its tables end with no interface left behind (the sanitizer's build
    // would see one used after its table had gone).
    void tables_end_with_their_window() {
        auto w = shown_window();
        QAccessibleInterface* table = accessible(w->treeview);
        const QAccessible::Id id = QAccessible::uniqueId(table);
        QCOMPARE(table->childCount(), w->treeview->columnCount());  // the headings alone
        w.reset();
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }
};

QTEST_MAIN(table_help_text_test)
#include "table_help_text_test.moc"
