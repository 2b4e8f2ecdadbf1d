// What screen readers are told of each lookup's outcome: every message shown on the status line
// is announced, the same message again too, in the order shown; a table entered with no row
// selected announces its count of rows; the drop-down's name is told again where a reader needs
// it. Events are caught where Qt hands them to the platform's bridge, which Qt does only while a
// screen reader is there: so this runs under run_under_atspi.sh, with the accessibility bus
// switched on, and on Windows (Qt 6.8 on) on Qt's windows platform, whose UI Automation bridge it
// switches on as a screen reader does.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <vector>

#include "app/handlers/handlers.h"
#include "app/window/status_line.h"
#include "broken_site.h"
#include "gui_site.h"
#include "menu_watch.h"
#include "slow_site.h"
#include "table_reading.h"

#ifdef ORLUMEN_ANNOUNCEMENT_LISTENER
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#ifdef Q_OS_WIN
#include <windows.h>

#include <QWidget>
#endif

namespace {

QStringList announced;
std::vector<std::chrono::steady_clock::time_point> announced_at;
QList<bool> announced_assertive;  // from Qt 6.8: whether each was assertive, as outcomes are

QStringList status_names;  // the status line's name at each change of it that the bridge is told
int drop_down_name_changes = 0;

void note(const QString& message) {
    announced << message;
    announced_at.push_back(std::chrono::steady_clock::now());
}

// Before Qt 6.8 an announcement is a notification object shown with the message as its name;
// from 6.8 it is Qt's announcement event.
void catch_announcements(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged && qobject_cast<QStatusBar*>(event->object()))
        status_names << event->accessibleInterface()->text(QAccessible::Name);
    if (event->type() == QAccessible::NameChanged && qobject_cast<QComboBox*>(event->object()))
        ++drop_down_name_changes;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        const auto* told = static_cast<QAccessibleAnnouncementEvent*>(event);
        note(told->message());
        announced_assertive << (told->politeness() ==
                                QAccessible::AnnouncementPoliteness::Assertive);
    }
#else
    QAccessibleInterface* object = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && object != nullptr &&
        object->role() == QAccessible::Notification)
        note(object->text(QAccessible::Name));
#endif
}

#ifdef ORLUMEN_ANNOUNCEMENT_LISTENER
// Whether the accessibility bus's registry still lists a listener of announcements, as it
// answers the window when it asks before each announcement; true while it gives no answer.
bool registry_lists_announcement_listener() {
    QDBusConnection bus(QStringLiteral("a11y"));  // Qt's bridge's connection, the window's own
    const QDBusMessage answer = bus.call(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents")),
        QDBus::Block, 5000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1) return true;
    const auto listeners = answer.arguments().constFirst().value<QDBusArgument>();
    bool listed = false;
    listeners.beginArray();
    while (!listeners.atEnd()) {
        QString bus_name, event;
        listeners.beginStructure();
        listeners >> bus_name >> event;
        listeners.endStructure();
        listed |= event.startsWith(QLatin1String("object:announcement"), Qt::CaseInsensitive);
    }
    listeners.endArray();
    return listed;
}
#endif

}  // namespace

class announcements_test : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        // A screen reader asks a window for its UI Automation root (UiaRootObjectId), which
        // switches Qt's bridge on for the whole program.
        QWidget asked;
        asked.show();
        QVERIFY(QTest::qWaitForWindowExposed(&asked));
        constexpr LPARAM uia_root_object_id = -25;
        SendMessageW(reinterpret_cast<HWND>(asked.winId()), WM_GETOBJECT, 0, uia_root_object_id);
#endif
        // Qt asks the accessibility bus whether a screen reader is there once its loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 15000);
    }
    void init() {
        announced.clear();
        announced_at.clear();
        announced_assertive.clear();
        status_names.clear();
        drop_down_name_changes = 0;
        QAccessible::installUpdateHandler(catch_announcements);
    }
    void cleanup() { QAccessible::installUpdateHandler(nullptr); }

    void each_outcome_is_announced_the_same_one_again_too() {
        gui_site site;
        const auto w = active_window(site.where());
        w->search_entry->setText(QStringLiteral("없는이름"));
        btn_event(*w);
        btn_event(*w);
        w->search_entry->setText(QStringLiteral("바람결"));
        btn_event(*w);
        select_row(w->treeview, 0);
        list_account(*w, "windmill");

        // Each run's outcome, and no start: each of these runs is over well within a second, and
        // a start said just before its outcome would only crowd it out.
        QCOMPARE(announced, (QStringList{
                                QStringLiteral("캐릭터 검색: 일치하는 캐릭터가 없습니다."),
                                QStringLiteral("캐릭터 검색: 일치하는 캐릭터가 없습니다."),
                                QStringLiteral("캐릭터 검색: 캐릭터 1명을 찾았습니다."),
                                QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다."),
                                QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다."),
                            }));
        // The status line still shows the last one for sighted users.
        QCOMPARE(w->status_line->currentMessage(), announced.back());
    }

    void a_run_that_goes_on_says_it_began_and_its_outcome_keeps_its_distance() {
        // Three guild pages of 600 ms each: the search goes on past the second after which its
        // start is said.
        slow_site slow(guild_path, std::chrono::milliseconds(600));
        const auto w = active_window(slow.with_run_timeout(std::chrono::seconds(60)));
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(announced,
                 (QStringList{QStringLiteral("캐릭터 검색 중…"),
                              QStringLiteral("캐릭터 검색: 캐릭터 23명을 찾았습니다.")}));
        // Its name changed twice, and was told so once each time; the guild pages read between
        // are shown beside it and change nothing of it.
        QCOMPARE(status_names,
                 (QStringList{QStringLiteral("캐릭터 검색 중…"),
                              QStringLiteral("캐릭터 검색: 캐릭터 23명을 찾았습니다.")}));
        // Readers drop an announcement that follows another within a tenth of a second.
        QVERIFY2(announced_at[1] - announced_at[0] >= std::chrono::milliseconds(250),
                 qPrintable(QString::number((announced_at[1] - announced_at[0]).count())));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // The outcome is assertive, which on Windows readers must not drop for the start before
        // it; the start is polite.
        QCOMPARE(announced_assertive, (QList<bool>{false, true}));
#endif
    }

    void a_table_entered_with_no_row_selected_announces_its_rows() {
        gui_site site;
        const auto w = active_window(site.where());
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        announced.clear();

        w->treeview->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(announced, QStringList{QStringLiteral("23개 행, 선택한 행 없음")});
        w->search_entry->setFocus(Qt::TabFocusReason);
        w->treeview1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(announced.size(), 2);
        QCOMPARE(announced.back(), QStringLiteral("행 없음"));
    }

    // Orca 48 hears the drop-down tabbed to from no control only by a name change after the
    // focus. On Windows Qt passes a drop-down's name changes on to UI Automation, where NVDA would
    // say the name again. Tabbed to from another control, it tells nothing more anywhere.
    void the_drop_down_tells_its_name_again_from_no_control_on_linux_alone() {
        const auto w = active_window();
        const QWidget* first = QApplication::focusWidget();  // the window itself, no control
        QVERIFY(first == nullptr || (first->focusPolicy() & Qt::TabFocus) == 0);
        drop_down_name_changes = 0;  // those of filling the drop-down
        QTest::keyClick(w->window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->server_combo);
        QCoreApplication::processEvents();
#ifdef Q_OS_LINUX
        const int told = 1;
#else
        const int told = 0;
#endif
        QCOMPARE(drop_down_name_changes, told);
        QTest::keyClick(w->server_combo, Qt::Key_Tab);
        QTest::keyClick(w->search_entry, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w->server_combo);
        QCoreApplication::processEvents();
        QCOMPARE(drop_down_name_changes, told);
    }

#ifdef ORLUMEN_ANNOUNCEMENT_LISTENER
    // Orca 48 hears announcement events, and says "notification" before a notification object's
    // name: while a listener asks for announcements, each message goes to it as one, and no
    // notification object is shown.
    void a_listener_of_announcements_hears_each_message_as_one() {
        QProcess listener;
        listener.start(QStringLiteral(ORLUMEN_SYSTEM_PYTHON3),
                       {QStringLiteral(ORLUMEN_ANNOUNCEMENT_LISTENER)});
        QVERIFY2(listener.waitForStarted(10000), qPrintable(listener.errorString()));
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(listener.readAllStandardOutput()),
                                  out.contains(QStringLiteral("listening\n"))),
                                 30000);

        gui_site site;
        const auto w = active_window(site.where());
        w->search_entry->setText(QStringLiteral("없는이름"));
        btn_event(*w);
        w->search_entry->setText(QStringLiteral("바람결"));
        btn_event(*w);
        const QString expected = QStringLiteral(
            "listening\n"
            "heard: 2 캐릭터 검색: 일치하는 캐릭터가 없습니다.\n"
            "heard: 2 캐릭터 검색: 캐릭터 1명을 찾았습니다.\n");
        QTRY_COMPARE_WITH_TIMEOUT((out += QString::fromUtf8(listener.readAllStandardOutput()), out),
                                  expected, 30000);
        QVERIFY2(announced.isEmpty(), qPrintable(announced.join(QStringLiteral(" | "))));
        listener.kill();
        listener.waitForFinished(10000);

        // With no listener of announcements left, the notification object is back: once the
        // registry has dropped the listener gone, the next outcome is told by it.
        QTRY_VERIFY_WITH_TIMEOUT(!registry_lists_announcement_listener(), 30000);
        announced.clear();
        btn_event(*w);
        QCOMPARE(announced, QStringList{QStringLiteral("캐릭터 검색: 캐릭터 1명을 찾았습니다.")});
    }
#endif
};

QTEST_MAIN(announcements_test)
#include "announcements_test.moc"
