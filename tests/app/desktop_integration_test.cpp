// What the window owes the desktop around it: its icon, the keyboard's path through the controls
// and names for screen readers. (Input methods are tried for real in input_method/.)

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "table_reading.h"

namespace {

bool has_hangul(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}

}  // namespace

class desktop_integration_test : public QObject {
    Q_OBJECT
  private slots:
    void the_window_carries_its_icon_at_every_size() {
        const auto w = shown_window();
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
        tables::fill(w->treeview, {{"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d", "e", "f"}});
        tables::fill(w->treeview1, {{"a", "b", "c"}, {"a", "b", "c"}});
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

    void the_status_lines_accessible_name_is_its_message() {
        // (That each message, the same one again too, is heard as a change of the name, is tried
        // through AT-SPI in screen_reader/: the offscreen platform has no accessibility bridge.)
        gui_site site;
        const auto w = shown_window(site.where());
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(w->status_line);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("상태"));
        const std::pair<const char*, const char*> outcomes[] = {
            {"바람결", "캐릭터 검색: 캐릭터 1명을 찾았습니다."},
            {"없는이름", "캐릭터 검색: 일치하는 캐릭터가 없습니다."},
            {"없는이름", "캐릭터 검색: 일치하는 캐릭터가 없습니다."},
        };
        for (const auto& [name, message] : outcomes) {
            w->search_entry->setText(QString::fromUtf8(name));
            btn_event(*w);
            QCOMPARE(status->text(QAccessible::Name), QString::fromUtf8(message));
        }
    }

    void the_server_drop_down_is_labelled_for_screen_readers() {
        const auto w = shown_window();
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(w->server_combo);
        // Windows reads the name; Linux screen readers read the label that points at it.
        QCOMPARE(w->server_combo->accessibleName(), QStringLiteral("서버"));
        QStringList labels;
        for (const auto& [label, relation] : combo->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        QCOMPARE(labels, QStringList{QStringLiteral("서버")});
    }

    void every_control_has_its_own_korean_name_for_screen_readers() {
        const auto w = shown_window();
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
};

QTEST_MAIN(desktop_integration_test)
#include "desktop_integration_test.moc"
