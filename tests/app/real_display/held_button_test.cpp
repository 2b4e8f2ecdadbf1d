// On a real X display, the left button pressed on "검색" (xdotool, through the X server) and held
// while another lookup starts, then let up over the button while that lookup runs: the release
// clicks nothing, neither during the run nor after it, and the button is not left shown down.
// The lookup waits on a held shop answer until the release has reached the program, so the
// order of the steps never depends on the clock. run_on_display.sh starts the display.

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "findings.h"
#include "held_answers.h"
#include "posted_calls.h"

namespace {

bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Lets the left button up through the X server if a failed step left it down, so that the next
// case starts with no button held.
struct left_button_let_up {
    ~left_button_let_up() {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) xdotool({"mouseup", "1"});
    }
};

// The left button's releases that reached a widget.
struct release_watch : QObject {
    explicit release_watch(QObject* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ++releases;
        return false;
    }
    int releases = 0;
};

using start_lookup = std::function<void(main_window&)>;

}  // namespace

class held_button_test : public QObject {
    Q_OBJECT
  private slots:
    void a_held_button_let_up_during_another_lookup_clicks_nothing_data() {
        QTest::addColumn<start_lookup>("start");
        QTest::newRow("the account listing's handler, from a timer")
            << start_lookup([](main_window& w) {
                   QTimer::singleShot(0, w.window.get(), [&w] { btn_aid_act(w); });
               });
        QTest::newRow("the account search button, pressed through its accessible action")
            << start_lookup([](main_window& w) {
                   QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w.btn_aid);
                   button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
               });
    }

    void a_held_button_let_up_during_another_lookup_clicks_nothing() {
        QFETCH(start_lookup, start);
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));
        held_answers held(shop_path);
        const auto w = active_window(held.where());
        w->search_entry->setText(QStringLiteral("바람"));
        w->entry_aid->setText(QStringLiteral("windmill"));

        const left_button_let_up let_up;
        const QPoint on_search = w->btn_search->mapToGlobal(w->btn_search->rect().center());
        // The X server takes the two in order, so the press lands where the pointer was moved.
        QVERIFY(xdotool({"mousemove", QString::number(on_search.x()),
                         QString::number(on_search.y()), "mousedown", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(w->btn_search->isDown(), 10000);
        held.site.forget_requests();
        held.hold();

        // Runs during the listing, from the window's turns: once the listing waits on the held
        // shop, lets the button up through the X server over "검색"; once the program has taken
        // the release, lets the shop answer.
        QProcess mouse_up;
        bool up_sent = false, let_up_during_listing = false;
        QTimer steps;
        QObject::connect(&steps, &QTimer::timeout, [&] {
            if (!up_sent && held.waiting() > 0) {
                mouse_up.start(QStringLiteral("xdotool"), {"mouseup", "1"});
                up_sent = true;
            } else if (up_sent && mouse_up.state() == QProcess::NotRunning &&
                       !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
                let_up_during_listing = held.waiting() > 0;
                held.let_go();
                steps.stop();
            }
        });
        steps.start(20);
        start(*w);
        QTRY_VERIFY_WITH_TIMEOUT(
            w->status_line->currentMessage().startsWith(QStringLiteral("계정 조회:")), 30000);
        // A click on the name field after it, through the X server: once its release has reached
        // the field, the X server's events of the one on "검색" have come before it, and what
        // the program queued of them has run.
        const release_watch on_name(w->search_entry);
        const QPoint name_field = w->search_entry->mapToGlobal(w->search_entry->rect().center());
        QVERIFY(xdotool({"mousemove", QString::number(name_field.x()),
                         QString::number(name_field.y()), "click", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(on_name.releases, 1, 10000);
        QVERIFY(posted_until_now_delivered());
        held.let_go();

        findings f;
        f.expect(up_sent, "the listing never waited on the shop, so the button was never let up");
        f.expect(let_up_during_listing, "the program took the release only after the listing");
        f.expect(!held.ran_out(), "the held shop answer waited out its hold");
        QStringList asked;
        for (const logged_request& r : held.site.requests())
            asked << QString::fromStdString(r.method + " " + r.path + " " +
                                            (r.body.empty() ? r.query : r.body));
        f.expect_equal(asked,
                       QStringList{QStringLiteral("POST ") + QString::fromStdString(shop_path) +
                                   " func=user_char&gameNum=0011&serverName=Morvane&aid=windmill"},
                       "the site's requests: the listing's, and no search");
        f.expect_equal(w->status_line->currentMessage(),
                       QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다."), "the status line");
        f.expect_equal(w->treeview->topLevelItemCount(), 0, "the results table's rows");
        f.expect_equal(w->treeview1->topLevelItemCount(), 6, "the account table's rows");
        f.expect(!w->btn_search->isDown(), "the search button is still shown down");
        f.expect(!QApplication::overrideCursor(), "the busy cursor outlived the run");
        QVERIFY2(f.all_held(), qPrintable(f.summary()));
    }
};

QTEST_MAIN(held_button_test)
#include "held_button_test.moc"
