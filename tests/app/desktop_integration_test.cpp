// What the window owes the desktop around it: its icon, the keyboard's path through the controls,
// names for screen readers, and input methods that are still composing when a lookup starts.

#include <QAccessible>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "gui_site.h"
#include "table_reading.h"

namespace {

// For the tests that start no lookup.
lookup::site nowhere() {
    lookup::site s;
    s.community_base_url = s.shop_endpoint_url = "http://127.0.0.1:9";
    return s;
}

bool has_hangul(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}

// Waits until the window takes key events, so that focus moves as it would under a user.
std::unique_ptr<main_window> active_window(const lookup::site& where) {
    std::unique_ptr<main_window> w = shown_window(where);
    w->window->activateWindow();
    if (!QTest::qWaitForWindowActive(w->window.get())) qWarning("window not active");
    return w;
}

// What an input method sends while the user types: the syllables finished so far, then the last
// one still being composed, shown in the field but not yet part of its text.
void compose(QLineEdit* field, const QString& finished, const QString& composing) {
    QInputMethodEvent done;
    done.setCommitString(finished);
    QApplication::sendEvent(field, &done);
    QInputMethodEvent open(composing, {});
    QApplication::sendEvent(field, &open);
}

}  // namespace

class desktop_integration_test : public QObject {
    Q_OBJECT
  private slots:
    void the_window_carries_its_icon_at_every_size() {
        const auto w = shown_window(nowhere());
        const QIcon icon = w->window->windowIcon();
        for (const int size : {ORLUMEN_ICON_SIZES}) {
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not a blank square: the middle is opaque and corners are see-through.
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    void tab_walks_the_controls_in_reading_order_and_round() {
        gui_site site;
        const auto w = active_window(site.where());
        // Tables with rows, so that a table could keep Tab for moving between its rows.
        fill(w->treeview, {{"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d", "e", "f"}});
        fill(w->treeview1, {{"a", "b", "c"}, {"a", "b", "c"}});
        const QList<QWidget*> order = {w->server_combo, w->search_entry, w->btn_search,
                                       w->treeview,     w->entry_aid,    w->btn_aid,
                                       w->treeview1,    w->server_combo};
        w->server_combo->setFocus(Qt::TabFocusReason);
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void every_control_has_its_own_korean_name_for_screen_readers() {
        const auto w = shown_window(nowhere());
        const QList<QWidget*> controls = {
            w->server_combo, w->search_entry, w->btn_search, w->scrollbar, w->treeview,
            w->entry_aid,    w->btn_aid,      w->scrollbar1, w->treeview1, w->status_line};
        QStringList names;
        for (QWidget* control : controls) {
            QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(seen, qPrintable(control->objectName()));
            const QString name = seen->text(QAccessible::Name);
            QVERIFY2(has_hangul(name), qPrintable(control->objectName() + ": " + name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
    }

    void a_lookup_includes_the_syllable_still_being_composed() {
        struct composing_case {
            const char* what;
            QLineEdit* main_window::*field;
            QPushButton* main_window::*button;  // null: Return in the field
            QString finished, composing;
            std::string asked;  // in the page's query or the shop's form
        };
        const composing_case cases[] = {
            {"name, Return", &main_window::search_entry, nullptr, "바람", "결",
             "characterName=바람결&"},
            {"name, button", &main_window::search_entry, &main_window::btn_search, "바람", "결",
             "characterName=바람결&"},
            {"account, Return", &main_window::entry_aid, nullptr, "windmil", "l", "&aid=windmill"},
            {"account, button", &main_window::entry_aid, &main_window::btn_aid, "windmil", "l",
             "&aid=windmill"},
        };
        for (const composing_case& c : cases) {
            gui_site site;
            const auto w = active_window(site.where());
            QLineEdit* field = (*w).*c.field;
            field->setFocus(Qt::MouseFocusReason);
            QVERIFY2(field->hasFocus(), c.what);
            compose(field, c.finished, c.composing);
            QVERIFY2(field->text() == c.finished, c.what);  // the open syllable is not text yet

            if (c.button)
                QTest::mouseClick((*w).*c.button, Qt::LeftButton);
            else
                QTest::keyClick(field, Qt::Key_Return);

            const QString whole = c.finished + c.composing;
            QVERIFY2(field->text() == whole, qPrintable(QString(c.what) + ": " + field->text()));
            std::string sent;
            for (const logged_request& r : site.requests()) sent += r.query + r.body + "\n";
            QVERIFY2(sent.find(c.asked) != std::string::npos, (c.what + (": " + sent)).c_str());
            // Nothing left over to turn up again when the focus moves on and comes back.
            w->server_combo->setFocus(Qt::TabFocusReason);
            field->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, "x");
            QVERIFY2(field->text() == whole + "x",
                     qPrintable(QString(c.what) + ": " + field->text()));
        }
    }
};

QTEST_MAIN(desktop_integration_test)
#include "desktop_integration_test.moc"
