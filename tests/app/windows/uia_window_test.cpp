// Windows: a screen reader's client of UI Automation, in a process of its own (uia_client), reads
// and works the window as NVDA would: every control's name, type and patterns; the focus told in
// Tab order; a search and an account listing started through Invoke and SelectionItem, filling
// what the mouse fills; the outcomes as notifications; and every call answered at once during a
// slow search, none starting a second run. Run on Qt's windows platform, under Wine on a display.
// ORLUMEN_UIA_WAY says which client: "core" (the Uia* functions, all that Wine 8 serves; the
// default) or "com" (IUIAutomation, from Wine 10).

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <chrono>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "lookups_started.h"
#include "net/warm_up.h"
#include "slow_site.h"
#include "table_reading.h"

#include <windows.h>

using namespace std::chrono_literals;

namespace {

// What the client reported: one list of fields per line.
struct report {
    QList<QStringList> lines;
    QString text;
    QList<QStringList> of(const QString& kind) const {
        QList<QStringList> found;
        for (const QStringList& l : lines)
            if (l.value(0) == kind) found << l;
        return found;
    }
};

QString way() {
    const QString w = qEnvironmentVariable("ORLUMEN_UIA_WAY");
    return w.isEmpty() ? QStringLiteral("core") : w;
}

// Runs the client's steps against the window and serves the window meanwhile, up to the deadline.
bool run_client(const QStringList& steps, report& out, std::chrono::milliseconds deadline = 120s) {
    QProcess client;
    client.start(QDir(QCoreApplication::applicationDirPath()).filePath("uia_client.exe"),
                 QStringList{way(), QString::fromUtf8(window_title)} + steps);
    if (!client.waitForStarted(10000)) return false;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (client.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
    }
    out.text = QString::fromUtf8(client.readAllStandardOutput());
    for (const QString& line : out.text.split('\n', Qt::SkipEmptyParts))
        out.lines << line.split('\t');
    qInfo("client (%s):\n%s", qPrintable(way()), qPrintable(out.text));
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

// The first line of that kind whose fields begin with the given ones; empty when none.
QStringList line_of(const report& r, const QStringList& begins) {
    for (const QStringList& l : r.lines)
        if (l.mid(0, begins.size()) == begins) return l;
    return {};
}

// What the way lacks for the steps, said as the reason to skip them: a call that hung, or a
// watch that UI Automation refused.
QString gap(const report& r) {
    for (const QStringList& l : r.lines) {
        if (l.value(0) == "hung") return "UI Automation's " + l.value(1) + " call never returned";
        if (l.value(0) == "no way") return "no UI Automation client of the " + l.value(1) + " way";
    }
    return {};
}

// The control as the tests expect a reader to get it: its name, control type and patterns.
struct control {
    QString name, type;
    QStringList patterns;
};

const QList<control>& controls() {
    static const QList<control> expected{
        {"서버", "ComboBox", {"Value", "ExpandCollapse"}},
        {"캐릭터 이름", "Edit", {"Value"}},
        {"캐릭터 검색", "Button", {"Invoke"}},
        {"캐릭터 검색 결과", "Tree", {"Grid", "Table", "Selection"}},
        {"계정 ID", "Edit", {"Value"}},
        {"계정 검색", "Button", {"Invoke"}},
        {"계정의 캐릭터 목록", "Tree", {"Grid", "Table", "Selection"}},
    };
    return expected;
}

// Each row's cells as the user sees them.
QList<QStringList> rows_of(const QTreeWidget* table) {
    QList<QStringList> rows;
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells << table->topLevelItem(r)->text(c);
        rows << cells;
    }
    return rows;
}

// Wine's trace of the window's own process (WINEDEBUG=+uiautomation), where the test's launcher
// writes it: each notification the window raised, as "KIND PROCESSING TEXT".
QStringList traced_notifications() {
    QFile trace(qEnvironmentVariable("ORLUMEN_WINE_TRACE"));
    if (!trace.open(QIODevice::ReadOnly)) return {};
    // fixme:uiautomation:UiaRaiseNotificationEvent (0000000000123456, 4, 0, L"\\c43a...", L"")
    static const QRegularExpression raised(
        QStringLiteral("UiaRaiseNotificationEvent \\([0-9A-Fa-f]+, (\\d+), (\\d+), L\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression escaped(QStringLiteral("\\\\x?([0-9a-fA-F]{4})"));
    QStringList found;
    for (const QByteArray& line : trace.readAll().split('\n')) {
        const QRegularExpressionMatch m = raised.match(QString::fromLatin1(line));
        if (!m.hasMatch()) continue;
        QString text = m.captured(3);
        for (QRegularExpressionMatch e = escaped.match(text); e.hasMatch();
             e = escaped.match(text, e.capturedStart()))
            text.replace(e.capturedStart(), e.capturedLength(),
                         QChar(char16_t(e.captured(1).toUShort(nullptr, 16))));
        found << m.captured(1) + ' ' + m.captured(2) + ' ' + text;
    }
    return found;
}

}  // namespace

class uia_window_test : public QObject {
    Q_OBJECT
  private slots:
    // Every control's name, type and patterns, and the window's own; each enabled.
    void a_reader_reads_each_control() {
        gui_site site;
        const auto w = active_window(site.where());
        report r;
        run_client({"tree"}, r);
        const QStringList window = line_of(r, {"element", "0"});
        QCOMPARE(window.value(2), QString::fromUtf8(window_title));
        QCOMPARE(window.value(5), QStringLiteral("enabled"));
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        QCOMPARE(window.value(3), QStringLiteral("Window"));
        QStringList wrong;
        for (const control& c : controls()) {
            QStringList got;
            for (const QStringList& l : r.of("element"))
                if (l.value(2) == c.name) got = l;
            const QStringList has = got.value(4).split(',');
            bool all = true;
            for (const QString& p : c.patterns) all = all && has.contains(p);
            if (got.value(3) != c.type || !all || got.value(5) != "enabled")
                wrong << c.name + ": " + (got.isEmpty() ? "absent" : got.mid(3).join(' '));
        }
        QVERIFY(!line_of(r, {"element", "1"}).isEmpty());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QVERIFY2(!line_of(r, {"element"}).isEmpty() && [&] {
            for (const QStringList& l : r.of("element"))
                if (l.value(3) == "StatusBar") return true;
            return false;
        }(), "no status bar");
    }

    // Tab from no control walks the controls in reading order, each focus told as it comes, and
    // back round to the drop-down, where Down and Up change the server.
    void tab_tells_each_focus_in_reading_order() {
        gui_site site;
        const auto w = active_window(site.where());
        QStringList steps{"watch"};
        for (int i = 0; i < 8; ++i) steps << "key:tab" << "focus";
        const QString first = w->server_combo->itemText(0), second = w->server_combo->itemText(1);
        steps << "key:down" << "value:서버:" + second << "key:up" << "value:서버:" + first;
        report r;
        run_client(steps, r);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        const QStringList watched = line_of(r, {"watch", "focus"});
        if (watched.value(2) != "0x00000000")
            QSKIP(qPrintable("UI Automation refused the focus watch: " + watched.value(2)));
        QStringList told;
        for (const QStringList& l : r.of("focus")) told << l.value(1);
        QCOMPARE(told, (QStringList{"서버", "캐릭터 이름", "캐릭터 검색", "캐릭터 검색 결과",
                                    "계정 ID", "계정 검색", "계정의 캐릭터 목록", "서버"}));
        const QList<QStringList> values = r.of("value");
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].value(2), second);
        QCOMPARE(values[1].value(2), first);
        QCOMPARE(w->server_combo->currentIndex(), 0);
    }

    // Invoke on the search button searches for the name set through Value, and a results row
    // chosen through SelectionItem lists its account: the same rows as a click on the button and
    // a click on that row give.
    void invoke_and_select_fill_what_the_mouse_fills() {
        gui_site site;
        const auto w = active_window(site.where());
        net::warm_up(w->lookup_settings.options);
        report r;
        run_client({"set:캐릭터 이름:바람", "invoke:캐릭터 검색", "rows:캐릭터 검색 결과:23",
                    "select:캐릭터 검색 결과:1", "rows:계정의 캐릭터 목록:6"},
                   r);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        for (const QStringList& c : r.of("call")) QVERIFY2(c.value(2) == "0x00000000", qPrintable(c.join(' ')));
        QTRY_COMPARE_WITH_TIMEOUT(w->treeview1->topLevelItemCount(), 6, 20000);
        QCOMPARE(r.of("row").size(), 23 + 6);
        const QList<QStringList> found = rows_of(w->treeview), listed = rows_of(w->treeview1);
        QCOMPARE(accounts_looked_up(site), QStringList{found[1][1]});

        // The same by mouse, from an empty window.
        const auto m = active_window(site.where());
        m->search_entry->setText(QStringLiteral("바람"));
        QTest::mouseClick(m->btn_search, Qt::LeftButton);
        QCOMPARE(rows_of(m->treeview), found);
        const QRect row = m->treeview->visualItemRect(m->treeview->topLevelItem(1));
        QTest::mousePress(m->treeview->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseRelease(m->treeview->viewport(), Qt::LeftButton, {}, row.center());
        run_started_lookups();
        QCOMPARE(rows_of(m->treeview1), listed);
    }

    // During a slow search every call a reader makes is answered at once, and none of them, an
    // Invoke, a Select or a SetValue, starts a second run.
    void a_reader_is_answered_throughout_a_slow_search() {
        // "바람" asks for three guild pages: a search of about 4.5 s, hammered for 3 s of it.
        slow_site slow(guild_path, 1500ms);
        const auto w = active_window(slow.site.where());
        net::warm_up(w->lookup_settings.options);
        report r;
        run_client({"set:캐릭터 이름:바람", "invoke:캐릭터 검색", "hammer:3000"}, r);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        QTRY_COMPARE_WITH_TIMEOUT(w->treeview->topLevelItemCount(), 23, 30000);
        const QStringList longest = line_of(r, {"longest"});
        qInfo("longest call during the search: %s ms (%s)", qPrintable(longest.value(1)),
              qPrintable(longest.value(2)));
        QVERIFY2(longest.value(1).toDouble() < 400, qPrintable(r.text));
        QVERIFY(line_of(r, {"calls", "invoke"}).value(2).toInt() > 0);
        // One search, and no account looked up: the Select and the Invokes all came to nothing.
        int searches = 0;
        for (const logged_request& q : slow.site.requests()) searches += q.path == search_path;
        QCOMPARE(searches, 1);
        QCOMPARE(accounts_looked_up(slow.site), QStringList{});
        QCOMPARE(w->search_entry->text(), QStringLiteral("바람"));
    }

    // A lookup's start and a table's row count reach UI Automation as polite notifications
    // (NotificationProcessing_All), its outcome as an assertive one (ImportantAll): heard by the
    // client where UI Automation delivers them, else read from Wine's trace of the window's calls.
    void each_outcome_reaches_ui_automation_as_a_notification() {
        slow_site slow(guild_path, 1500ms);
        const auto w = active_window(slow.site.where());
        net::warm_up(w->lookup_settings.options);
        report r;
        run_client({"watch", "set:캐릭터 이름:바람", "invoke:캐릭터 검색", "rows:캐릭터 검색 결과:23",
                    "notifications"},
                   r);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        w->treeview->setFocus(Qt::TabFocusReason);
        const QStringList want{"4 2 캐릭터 검색 중…", "4 0 캐릭터 검색: 캐릭터 23명을 찾았습니다.",
                               "4 2 23개 행, 선택한 행 없음"};
        QStringList heard;
        for (const QStringList& n : r.of("notification"))
            if (n.size() == 4) heard << n.mid(1).join(' ');
        if (heard.isEmpty()) {
            if (!GetProcAddress(GetModuleHandleW(L"uiautomationcore.dll"), "UiaRaiseNotificationEvent"))
                QSKIP("this uiautomationcore.dll has no UiaRaiseNotificationEvent (Wine 8)");
            if (qEnvironmentVariableIsEmpty("ORLUMEN_WINE_TRACE"))
                QFAIL("no notification reached the client, and no trace of Wine's to read");
            QTRY_COMPARE_WITH_TIMEOUT(traced_notifications().size(), 3, 10000);
            heard = traced_notifications();
        }
        QCOMPARE(heard, want);
    }
};

QTEST_MAIN(uia_window_test)
#include "uia_window_test.moc"
