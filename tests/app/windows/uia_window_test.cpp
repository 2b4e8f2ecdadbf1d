// Windows: a screen reader's client of UI Automation, in a process of its own (uia_client), reads
// and works the window as NVDA would: every control's name, type and patterns; the focus told in
// Tab order; a search and an account listing started through Invoke and SelectionItem, filling
// what the mouse fills; the outcomes as notifications; and every call answered at once during a
// slow search, none starting a second run. Run on Qt's windows platform, under Wine on a display.
// ORLUMEN_UIA_WAY says which client: "core" (the Uia* functions, all that Wine 8 serves; the
// default) or "com" (IUIAutomation, from Wine 10).

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "lookups_started.h"
#include "net/warm_up.h"
#include "slow_site.h"
#include "table_reading.h"

// clang-format off
// Last: the site's headers bring winsock2.h, which must come before it.
#include <windows.h>
// clang-format on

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
// `on_output`, where given, sees the client's output so far each time more of it arrives.
bool run_client(const QStringList& steps, report& out, std::chrono::milliseconds deadline = 120s,
                const std::function<void(const QByteArray&)>& on_output = {}) {
    QProcess client;
    if (on_output)
        QObject::connect(&client, &QProcess::readyReadStandardOutput, &client,
                         [&] { on_output(client.peek(client.bytesAvailable())); });
    client.start(QDir(QCoreApplication::applicationDirPath()).filePath("uia_client.exe"),
                 QStringList{way(), QString::fromUtf8(window_title)} + steps);
    if (!client.waitForStarted(10000)) return false;
    // The window answers the client's calls from its thread's message queue: an event loop that
    // sleeps in the queue's wait answers each at once, where qWait's sleeps between its passes
    // would add their length to every one of the client's thousands of calls.
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    if (client.state() != QProcess::NotRunning) loop.exec();
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
    }
    out.text = QString::fromUtf8(client.readAllStandardOutput());
    // The client's standard output is in text mode: its lines end in CR LF.
    for (QString line : out.text.split('\n', Qt::SkipEmptyParts)) {
        if (line.endsWith('\r')) line.chop(1);
        out.lines << line.split('\t');
    }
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

// What a call of the client's answered where UI Automation does not serve it (as "0x80004001"),
// empty where it was served.
QString unserved(const report& r, const QString& call) {
    for (const QStringList& l : r.lines)
        if (l.value(0) == "missing" && l.value(1) == call) return l.value(2);
    return {};
}

// The first of the client's calls (Invoke, Select, SetValue) that UI Automation does not serve,
// as "WHAT (HRESULT)"; empty where each was served.
QString unserved_call(const report& r) {
    for (const QStringList& l : r.of("call"))
        if (l.value(2) == "0x80004001") return l.value(1) + " (" + l.value(2) + ")";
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
    static const QRegularExpression raised(QStringLiteral(
        "UiaRaiseNotificationEvent \\([0-9A-Fa-f]+, (\\d+), (\\d+), L\"((?:[^\"\\\\]|\\\\.)*)\""));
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
    // Every control's name and type, the window's own and the tables' headings; their patterns
    // and that each is enabled, wherever UI Automation answers those calls (Wine 10's COM client
    // answers E_NOTIMPL for IsEnabled and for every pattern, its core functions' pattern calls
    // are stubs: each such gap is told in the output).
    void a_reader_reads_each_control() {
        gui_site site;
        const auto w = active_window(site.where());
        report r;
        QVERIFY2(run_client({"tree"}, r), qPrintable(r.text));
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        const QStringList window = line_of(r, {"element", "0"});
        QCOMPARE(window.value(2), QString::fromUtf8(window_title));
        QCOMPARE(window.value(3), QStringLiteral("Window"));
        const QString enabled_gap = unserved(r, "enabled");
        if (enabled_gap.isEmpty())
            QCOMPARE(window.value(5), QStringLiteral("enabled"));
        else
            qInfo("not served: IsEnabled (%s)", qPrintable(enabled_gap));
        QStringList wrong, not_served;
        for (const control& c : controls()) {
            // Of the elements of that name (a table's heading may share an edit's), the first
            // of the control's type.
            QStringList got;
            for (const QStringList& l : r.of("element"))
                if (l.value(2) == c.name && (got.isEmpty() || got.value(3) != c.type)) got = l;
            const QStringList has = got.value(4).split(',');
            bool all = true;
            for (const QString& p : c.patterns) {
                const QString missing = unserved(r, "pattern " + p);
                if (missing.isEmpty())
                    all = all && has.contains(p);
                else if (!not_served.contains(p + " (" + missing + ")"))
                    not_served << p + " (" + missing + ")";
            }
            const bool on = !enabled_gap.isEmpty() || got.value(5) == "enabled";
            if (got.value(3) != c.type || !all || !on)
                wrong << c.name + ": " + (got.isEmpty() ? "absent" : got.mid(3).join(' '));
        }
        if (!not_served.isEmpty())
            qInfo("not served: patterns %s", qPrintable(not_served.join(", ")));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        bool status_bar = false;
        for (const QStringList& l : r.of("element"))
            status_bar = status_bar || l.value(3) == "StatusBar";
        QVERIFY2(status_bar, "no status bar");
        // Each table's headings, as the items of type Header just under it.
        const std::pair<QString, const QTreeWidget*> tables[]{{"캐릭터 검색 결과", w->treeview},
                                                              {"계정의 캐릭터 목록", w->treeview1}};
        for (const auto& [name, table] : tables) {
            QStringList want, headings;
            for (int c = 0; c < table->columnCount(); ++c) want << table->headerItem()->text(c);
            const QList<QStringList> all = r.of("element");
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (all[i].value(2) != name || all[i].value(3) != "Tree") continue;
                const int depth = all[i].value(1).toInt();
                for (qsizetype j = i + 1; j < all.size() && all[j].value(1).toInt() > depth; ++j)
                    if (all[j].value(1).toInt() == depth + 1 && all[j].value(3) == "Header")
                        headings << all[j].value(2);
            }
            QCOMPARE(headings, want);
        }
    }

    // The rows a search found, read item by item: each item is a cell, named by its heading and
    // its text, row by row from the first, for the rows in view at least (Qt gives UI Automation
    // those and about a row more).
    void a_reader_reads_the_rows_a_search_found() {
        gui_site site;
        const auto w = active_window(site.where());
        net::warm_up(w->lookup_settings.options);
        w->search_entry->setText(QStringLiteral("바람"));
        QTest::mouseClick(w->btn_search, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->treeview->topLevelItemCount(), 23, 20000);
        const QTreeWidget* table = w->treeview;
        const int columns = table->columnCount();
        QStringList cells;
        int in_view = 0;
        for (int row = 0; row < table->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = table->topLevelItem(row);
            in_view += table->viewport()->rect().contains(table->visualItemRect(item));
            for (int c = 0; c < columns; ++c)
                cells << table->headerItem()->text(c) + ' ' + item->text(c);
        }
        QVERIFY(in_view > 1);
        report r;
        QVERIFY2(run_client({"rows:캐릭터 검색 결과:" + QString::number(in_view * columns)}, r),
                 qPrintable(r.text));
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        QStringList names;
        for (const QStringList& l : r.of("row")) names << l.value(3);
        qInfo("%d of %d rows wholly in view, read as %lld items", in_view,
              table->topLevelItemCount(), qsizetype(names.size()));
        // Whole rows from the first, every row wholly in view among them.
        QCOMPARE(names.size() % columns, 0);
        QVERIFY2(names.size() >= in_view * columns, qPrintable(names.join(", ")));
        QCOMPARE(names, cells.mid(0, names.size()));
    }

    // Tab from no control walks the controls in reading order, each focus told as it comes, and
    // back round to the drop-down, where Down and Up change the server.
    void tab_tells_each_focus_in_reading_order() {
        gui_site site;
        const auto w = active_window(site.where());
        QStringList steps{"watch"};
        for (int i = 0; i < 8; ++i)
            steps << "key:tab"
                  << "focus";
        const QString first = w->server_combo->itemText(0), second = w->server_combo->itemText(1);
        steps << "key:down"
              << "value:서버:" + second << "key:up"
              << "value:서버:" + first;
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
        // The element UI Automation names as focused, asked back after each focus event.
        QStringList focused;
        for (const QStringList& l : r.of("focus")) focused << l.value(3) + ' ' + l.value(4);
        qInfo("asked back, the focused element: %s", qPrintable(focused.join(", ")));
        const QList<QStringList> values = r.of("value");
        QCOMPARE(values.size(), 2);
        if (const QString missing = unserved(r, "value"); !missing.isEmpty()) {
            qInfo("not served: the Value property (%s)", qPrintable(missing));
        } else {
            QCOMPARE(values[0].value(2), second);
            QCOMPARE(values[1].value(2), first);
        }
        QCOMPARE(w->server_combo->currentIndex(), 0);
        QCOMPARE(w->server_combo->currentText(), first);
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
        if (!unserved_call(r).isEmpty()) QSKIP(qPrintable("not served: " + unserved_call(r)));
        for (const QStringList& c : r.of("call"))
            QVERIFY2(c.value(2) == "0x00000000", qPrintable(c.join(' ')));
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
        // "바람" asks for three guild pages: a search of about 4.5 s, hammered for 3 s of it. The
        // client starts the search through Invoke where UI Automation serves it; elsewhere the
        // mouse starts it once the client is up, and the client's calls, Invoke, SetValue and
        // Select among them, go on while it runs.
        slow_site slow(guild_path, 1500ms);
        const auto w = active_window(slow.site.where());
        net::warm_up(w->lookup_settings.options);
        // The name typed through ValuePattern where it is served, as a reader would type it.
        report probe;
        run_client({"set:캐릭터 이름:바람"}, probe);
        if (!gap(probe).isEmpty()) QSKIP(qPrintable(gap(probe)));
        const bool invoked = unserved_call(probe).isEmpty();
        using clock = std::chrono::steady_clock;
        std::optional<clock::time_point> began, ended;
        // Without Invoke, the mouse starts the search once the client has found the elements
        // and begins calling on them.
        if (!invoked) w->search_entry->setText(QStringLiteral("바람"));
        const auto click_when_hammering = [&](const QByteArray& so_far) {
            if (invoked || began || !so_far.contains("hammering")) return;
            began = clock::now();
            QTest::mouseClick(w->btn_search, Qt::LeftButton);
            ended = clock::now();
        };
        report r;
        run_client(
            invoked ? QStringList{"invoke:캐릭터 검색", "hammer:3000"} : QStringList{"hammer:3000"},
            r, 120s, click_when_hammering);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        if (invoked && !line_of(r, {"call", "invoke", "0x80004001"}).isEmpty())
            QSKIP("not served: invoke (0x80004001)");
        QTRY_COMPARE_WITH_TIMEOUT(w->treeview->topLevelItemCount(), 23, 30000);
        // Each single call: a walk of the whole tree is thousands of them.
        double longest = -1;
        QString slowest;
        for (const QStringList& kind : r.of("calls")) {
            if (kind.value(1) == "walk" || kind.value(3).toDouble() <= longest) continue;
            longest = kind.value(3).toDouble();
            slowest = kind.value(1);
        }
        qInfo("longest call during the search: %.1f ms (%s)", longest, qPrintable(slowest));
        QVERIFY2(longest >= 0, qPrintable(r.text));
        QVERIFY2(longest < 400, qPrintable(r.text));
        QVERIFY(line_of(r, {"calls", "invoke"}).value(2).toInt() > 0);
        if (!invoked) {
            // The search began as the client's calls did, and outlasted their 3 s.
            QVERIFY2(began && ended, "the client never began calling");
            QVERIFY2(*ended - *began > 3s, "the search was over before the client's calls");
        }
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
        run_client({"watch", "set:캐릭터 이름:바람", "invoke:캐릭터 검색",
                    "rows:캐릭터 검색 결과:23", "notifications"},
                   r);
        if (!gap(r).isEmpty()) QSKIP(qPrintable(gap(r)));
        if (const QString missing = unserved_call(r); !missing.isEmpty()) {
            // No search through UI Automation: the mouse's, whose notifications the trace shows.
            qInfo("not served: %s", qPrintable(missing));
            w->search_entry->setText(QStringLiteral("바람"));
            QTest::mouseClick(w->btn_search, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(w->treeview->topLevelItemCount(), 23, 20000);
        }
        w->treeview->setFocus(Qt::TabFocusReason);
        const QStringList want{"4 2 캐릭터 검색 중…", "4 0 캐릭터 검색: 캐릭터 23명을 찾았습니다.",
                               "4 2 23개 행, 선택한 행 없음"};
        QStringList heard;
        for (const QStringList& n : r.of("notification"))
            if (n.size() == 4) heard << n.mid(1).join(' ');
        if (heard.isEmpty()) {
            // Loaded, not merely looked up: Qt loads the DLL only once a client has asked.
            if (!GetProcAddress(LoadLibraryW(L"uiautomationcore.dll"), "UiaRaiseNotificationEvent"))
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
