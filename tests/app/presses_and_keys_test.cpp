// Which presses and keys choose a row, and so start an account lookup, in the results table; and
// how the account table's menu opens from the keyboard, from its heading and from the press alone.

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "lookups_started.h"
#include "menu_watch.h"
#include "table_reading.h"

namespace {

QPoint row_point(const QTreeWidget* table, int row) {
    return table->visualItemRect(table->topLevelItem(row)).center();
}

// A move over the table with the buttons held, as the window system sends during a drag.
void drag_to(QTreeWidget* table, int row, Qt::MouseButtons held) {
    QWidget* viewport = table->viewport();
    const QPoint at = row_point(table, row);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// A key press that types the letter, as a keyboard layout for it sends.
void type_letter(QTreeWidget* table, const QString& letter) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(table, &key);
}

// Sets how long Qt's views join typed letters into one search, for as long as it lives.
struct keyboard_interval {
    explicit keyboard_interval(int ms) { QApplication::setKeyboardInputInterval(ms); }
    ~keyboard_interval() { QApplication::setKeyboardInputInterval(before); }
    int before = QApplication::keyboardInputInterval();
};

// Presses the keys on the menu while it is up.
std::function<void()> keys_on_menu(const main_window& w, const QList<Qt::Key>& keys) {
    return [&w, keys] {
        for (Qt::Key key : keys) QTest::keyClick(w.account_menu, key);
    };
}

}  // namespace

class presses_and_keys_test : public QObject {
    Q_OBJECT
  private slots:
    void only_a_left_press_and_the_keyboard_choose_a_result_data() {
        using steps = std::function<void(QTreeWidget*)>;
        QTest::addColumn<steps>("act");
        QTest::addColumn<QList<int>>("chosen");  // the rows looked up, in order
        QTest::addColumn<int>("selected");       // afterwards, -1 for none

        const auto press = [](Qt::MouseButton button, int row) {
            return [=](QTreeWidget* t) {
                QTest::mousePress(t->viewport(), button, {}, row_point(t, row));
                QTest::mouseRelease(t->viewport(), button, {}, row_point(t, row));
            };
        };
        const auto keys = [](QList<Qt::Key> presses) {
            return [=](QTreeWidget* t) {
                t->setFocus();
                // A person's keys come through the event loop, which starts each key's lookup.
                for (Qt::Key k : presses) {
                    QTest::keyClick(t, k);
                    run_started_lookups();
                }
            };
        };
        QTest::newRow("left press") << steps(press(Qt::LeftButton, 2)) << QList<int>{2} << 2;
        QTest::newRow("right press") << steps(press(Qt::RightButton, 2)) << QList<int>{} << -1;
        QTest::newRow("middle press") << steps(press(Qt::MiddleButton, 2)) << QList<int>{} << -1;
        QTest::newRow("right double click") << steps([](QTreeWidget* t) {
            QTest::mouseDClick(t->viewport(), Qt::RightButton, {}, row_point(t, 3));
        }) << QList<int>{} << -1;
        QTest::newRow("left press, drag across three rows, release") << steps([](QTreeWidget* t) {
            QTest::mousePress(t->viewport(), Qt::LeftButton, {}, row_point(t, 1));
            for (int row : {2, 3, 4}) drag_to(t, row, Qt::LeftButton);
            QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, row_point(t, 4));
        }) << QList<int>{1} << 1;
        QTest::newRow("right drag after a left choice") << steps([](QTreeWidget* t) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row_point(t, 5));
            run_started_lookups();
            QTest::mousePress(t->viewport(), Qt::RightButton, {}, row_point(t, 1));
            for (int row : {2, 3}) drag_to(t, row, Qt::RightButton);
            QTest::mouseRelease(t->viewport(), Qt::RightButton, {}, row_point(t, 3));
        }) << QList<int>{5} << 5;
        // Taking the focus makes the first row current without choosing it, so taking it alone
        // chooses nothing; with no row chosen, the first Down or Up chooses the first row.
        QTest::newRow("focus alone") << steps(keys({})) << QList<int>{} << -1;
        QTest::newRow("down, down, up")
            << steps(keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})) << QList<int>{0, 1, 0} << 0;
        QTest::newRow("up first") << steps(keys({Qt::Key_Up, Qt::Key_Down})) << QList<int>{0, 1}
                                  << 1;
        QTest::newRow("down after a left choice") << steps([](QTreeWidget* t) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row_point(t, 5));
            run_started_lookups();
            QTest::keyClick(t, Qt::Key_Down);
        }) << QList<int>{5, 6} << 6;
        QTest::newRow("end, home")
            << steps(keys({Qt::Key_End, Qt::Key_Home})) << QList<int>{22, 0} << 0;
        QTest::newRow("page down, page up")
            << steps(keys({Qt::Key_PageDown, Qt::Key_PageUp})) << QList<int>{10, 0} << 0;
    }

    void only_a_left_press_and_the_keyboard_choose_a_result() {
        QFETCH(std::function<void(QTreeWidget*)>, act);
        QFETCH(QList<int>, chosen);
        QFETCH(int, selected);

        gui_site site;
        const auto w = active_window(site.where());
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        site.forget_requests();

        act(w->treeview);
        run_started_lookups();
        QStringList expected;
        for (int row : chosen) expected << w->treeview->topLevelItem(row)->text(1);
        QCOMPARE(accounts_looked_up(site), expected);
        QCOMPARE(selected_row(w->treeview), selected);
    }

    // Each letter chooses by itself, whatever was typed before it and however soon after: the
    // next row past the chosen one, going round, whose name starts with it; with none chosen,
    // the first from the top. Qt's views would join letters typed within the interval into one
    // prefix, so the cases run with every letter within it and with every letter past it.
    void a_typed_letter_chooses_the_next_name_starting_with_it_data() {
        QTest::addColumn<int>("pressed");  // the row chosen by a left press first, -1 for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("chosen");  // the rows the letters looked up, in order
        QTest::addColumn<int>("selected");       // afterwards, -1 for none
        QTest::addColumn<bool>("apart");         // each letter past the interval, or within it

        for (const bool apart : {false, true}) {
            const char* timing = apart ? "apart" : "within";
            QTest::addRow("two letters: the second alone, not the two as a prefix; %s", timing)
                << -1 << QStringLiteral("검바") << QList<int>{1, 2} << 2 << apart;
            QTest::addRow("a name's first two letters: the second starts no name; %s", timing)
                << -1 << QStringLiteral("바람") << QList<int>{0} << 0 << apart;
            QTest::addRow("the same letter again moves on, round past the last; %s", timing)
                << -1 << QStringLiteral("검검검") << QList<int>{1, 4, 1} << 1 << apart;
            QTest::addRow("round from a pressed row; %s", timing)
                << 4 << QStringLiteral("바") << QList<int>{0} << 0 << apart;
            QTest::addRow("a letter no name starts with; %s", timing)
                << 3 << QStringLiteral("가") << QList<int>{} << 3 << apart;
            QTest::addRow("nothing chosen, a letter no name starts with; %s", timing)
                << -1 << QStringLiteral("가") << QList<int>{} << -1 << apart;
            QTest::addRow("the one name of that letter, chosen already; %s", timing)
                << 3 << QStringLiteral("새") << QList<int>{} << 3 << apart;
            QTest::addRow("either case; %s", timing)
                << -1 << QStringLiteral("m") << QList<int>{5} << 5 << apart;
        }
    }

    void a_typed_letter_chooses_the_next_name_starting_with_it() {
        QFETCH(int, pressed);
        QFETCH(QString, typed);
        QFETCH(QList<int>, chosen);
        QFETCH(int, selected);
        QFETCH(bool, apart);

        gui_site site;
        const auto w = active_window(site.where());
        QTreeWidget* table = w->treeview;
        const QStringList names = {"바람개비", "검은고양이", "바람결",
                                   "새벽별",   "검은늑대",   "Moonlight"};
        std::vector<QStringList> rows;
        for (const QString& name : names) rows.push_back({name, "", "", "", "", ""});
        tables::fill(table, rows);
        table->setFocus();
        if (pressed >= 0)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row_point(table, pressed));
        run_started_lookups();
        site.forget_requests();

        // A day, or a millisecond with twenty between the letters: either way, for certain.
        const keyboard_interval interval(apart ? 1 : 24 * 60 * 60 * 1000);
        for (const QString& letter : typed.split(QString(), Qt::SkipEmptyParts)) {
            if (apart) QTest::qWait(20);
            type_letter(table, letter);
            run_started_lookups();
        }
        QStringList expected;
        for (int row : chosen) expected << names[row];
        QCOMPARE(accounts_looked_up(site), expected);
        QCOMPARE(selected_row(table), selected);
    }

    void letters_choose_in_the_account_table_as_in_the_results_table() {
        gui_site site;
        const auto w = active_window(site.where());
        list_account(*w, "windmill");
        QTreeWidget* table = w->treeview1;
        QCOMPARE(column_cells(table, 1).mid(0, 2),
                 (QStringList{QStringLiteral("바람개비"), QStringLiteral("바람결")}));
        table->setFocus();
        const keyboard_interval interval(24 * 60 * 60 * 1000);
        type_letter(table, QStringLiteral("바"));
        QCOMPARE(selected_row(table), 0);
        type_letter(table, QStringLiteral("람"));  // no name starts with it
        QCOMPARE(selected_row(table), 0);
        type_letter(table, QStringLiteral("바"));
        QCOMPARE(selected_row(table), 1);
    }

    void the_first_down_in_the_account_table_chooses_its_first_row() {
        gui_site site;
        const auto w = active_window(site.where());
        list_account(*w, "windmill");
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        w->treeview1->setFocus();
        QCOMPARE(selected_row(w->treeview1), -1);
        QTest::keyClick(w->treeview1, Qt::Key_Down);
        QCOMPARE(selected_row(w->treeview1), 0);
        QTest::keyClick(w->treeview1, Qt::Key_Down);
        QCOMPARE(selected_row(w->treeview1), 1);
    }

    void the_menu_key_and_shift_f10_open_the_menu_beside_the_selected_row_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QList<Qt::Key>>("in_menu");
        QTest::addColumn<int>("copied");  // the row's column on the clipboard, 0 for nothing
        QTest::newRow("menu key, first entry") << Qt::Key_Menu << Qt::KeyboardModifiers()
                                               << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Return} << 1;
        QTest::newRow("shift+F10, the C-Code past the disabled entry")
            << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2;
        QTest::newRow("shift+F10, the account ID from the bottom up")
            << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QList<Qt::Key>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return} << 3;
        QTest::newRow("escape closes it, copying nothing")
            << Qt::Key_Menu << Qt::KeyboardModifiers() << QList<Qt::Key>{Qt::Key_Escape} << 0;
    }

    void the_menu_key_and_shift_f10_open_the_menu_beside_the_selected_row() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QList<Qt::Key>, in_menu);
        QFETCH(int, copied);

        gui_site site;
        const auto w = active_window(site.where());
        list_account(*w, "windmill");
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        select_row(w->treeview1, 3);
        w->treeview1->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The pointer is nowhere near the row, as when the keyboard alone is used.
        QCursor::setPos(w->window->mapToGlobal(QPoint(1, 1)));

        const menu_seen seen = while_menu_is_up(
            *w, [&] { QTest::keyClick(w->treeview1, key, modifiers); }, keys_on_menu(*w, in_menu));
        QVERIFY(seen.opened);
        QCOMPARE(seen.selected, 3);
        QTreeWidgetItem* row = w->treeview1->topLevelItem(3);
        QCOMPARE(seen.top_left, w->treeview1->viewport()->mapToGlobal(
                                    w->treeview1->visualItemRect(row).bottomLeft()));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 copied ? row->text(copied) : QStringLiteral("before"));
        QCOMPARE(selected_row(w->treeview1), 3);
    }

    void keys_that_are_not_the_menu_keys_open_nothing() {
        gui_site site;
        const auto w = active_window(site.where());
        list_account(*w, "windmill");
        select_row(w->treeview1, 1);
        w->treeview1->setFocus();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> others[] = {
            {Qt::Key_F10, Qt::NoModifier},
            {Qt::Key_F10, Qt::ControlModifier},
            {Qt::Key_Return, Qt::NoModifier},
        };
        for (const auto& [key, modifiers] : others)
            QVERIFY(!while_menu_is_up(*w, [&] {
                         QTest::keyClick(w->treeview1, key, modifiers);
                     }).opened);
    }

    void the_keyboard_menu_without_a_selected_row_copies_nothing() {
        gui_site site;
        const auto w = active_window(site.where());
        list_account(*w, "windmill");
        w->treeview1->setFocus();
        w->treeview1->clearSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const menu_seen seen = while_menu_is_up(
            *w, [&] { QTest::keyClick(w->treeview1, Qt::Key_Menu); },
            keys_on_menu(*w, {Qt::Key_Down, Qt::Key_Return}));
        QVERIFY(seen.opened);
        QCOMPARE(seen.selected, -1);
        QCOMPARE(seen.top_left, w->treeview1->viewport()->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void presses_on_the_heading_and_the_rows_data() {
        using event_at = std::function<void(QWidget*, QPoint)>;
        QTest::addColumn<bool>("on_heading");
        QTest::addColumn<event_at>("send");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("selected");  // afterwards; -1 for none

        const event_at right_press = [](QWidget* target, QPoint at) {
            QTest::mousePress(target, Qt::RightButton, {}, at);
        };
        const event_at left_press = [](QWidget* target, QPoint at) {
            QTest::mousePress(target, Qt::LeftButton, {}, at);
        };
        // The context menu event that Windows sends at the release, and X after the press.
        const event_at mouse_menu_event = [](QWidget* target, QPoint at) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
        };
        QTest::newRow("right press on the heading") << true << right_press << true << -1;
        QTest::newRow("left press on the heading") << true << left_press << false << 4;
        QTest::newRow("menu event on the heading") << true << mouse_menu_event << false << 4;
        QTest::newRow("right press on a row") << false << right_press << true << 2;
        QTest::newRow("menu event on a row") << false << mouse_menu_event << false << 4;
    }

    void presses_on_the_heading_and_the_rows() {
        QFETCH(bool, on_heading);
        QFETCH(std::function<void(QWidget*, QPoint)>, send);
        QFETCH(bool, opens);
        QFETCH(int, selected);

        gui_site site;
        const auto w = shown_window(site.where());
        list_account(*w, "windmill");
        select_row(w->treeview1, 4);
        QTreeWidget* table = w->treeview1;
        QWidget* target = on_heading ? table->header()->viewport() : table->viewport();
        const QPoint at = on_heading ? QPoint(50, table->header()->height() / 2)
                                     : row_point(table, 2) + QPoint(7, 0);
        const menu_seen seen = while_menu_is_up(*w, [&] { send(target, at); });
        QCOMPARE(seen.opened, opens);
        if (opens) QCOMPARE(seen.top_left, target->mapToGlobal(at));
        QCOMPARE(selected_row(table), selected);
    }
};

QTEST_MAIN(presses_and_keys_test)
#include "presses_and_keys_test.moc"
