// One lookup at a time, whatever asks: a real AT-SPI client (one_run_client.py, with pyatspi)
// tries every way into the window that a screen reader has while a search waits on the stand-in
// site, and the window must neither start a second lookup nor change, and must answer each call
// at once rather than when the run is over. The page the run waits on is held back until the
// client has tried everything, so no step depends on how fast the machine is; the only time
// measured is whether a call came back while the run went on (well under 1.5 s) or only once it
// had ended (the hold lasts until the client lets go). run_under_atspi.sh starts the display, the
// session bus and the accessibility bus.

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "findings.h"
#include "held_answers.h"
#include "lookups_started.h"
#include "table_reading.h"

namespace {

// A call that waited for the run to end took the whole hold; one answered during the run, a few
// milliseconds. This lies far from both, also on a loaded machine.
constexpr double prompt_ms = 1500;

// Each request as the site got it, in order: method, path and decoded query or form.
QStringList requests_seen(gui_site& site) {
    QStringList seen;
    for (const logged_request& r : site.requests())
        seen << QString::fromStdString(r.method + " " + r.path + " " + r.query +
                                       (r.body.empty() ? "" : " " + r.body));
    return seen;
}

QStringList all_rows(const QTreeWidget* table) {
    QStringList rows;
    for (int r = 0; r < table->topLevelItemCount(); ++r) rows << row_cells(table, r).join(',');
    return rows;
}

// What one search leaves behind when nothing else happens beside it.
struct lone_search {
    QStringList requests, rows;
    QString status;
};

lone_search search_alone(const QString& name) {
    gui_site site;
    const std::unique_ptr<main_window> w = compose_main_window(site.where());
    w->search_entry->setText(name);
    btn_event(*w);
    return {requests_seen(site), all_rows(w->treeview), w->status_line->currentMessage()};
}

// What the client said: each call it made with how long it took, and what it saw at the end.
struct client_report {
    bool finished = false;
    int exit_code = -1;
    QJsonObject result;
    int held_when_let_go = -1;  // requests held back when the client let the page go
    bool list_open = false;     // the drop-down's list, when the client ended
    bool menu_open = false;     // the account menu, when the client ended
};

// Runs the client on one case while this thread's event loop serves the window, and lets the
// held answers go when the client says it has tried everything it meant to during the run.
client_report run_client(held_answers& held, main_window& w, const QStringList& arguments) {
    client_report report;
    QProcess client;
    // A menu or list left open would hold this thread in its own loop past the client's end.
    QObject::connect(&client, &QProcess::finished, w.window.get(), [&] {
        report.list_open = w.server_combo->view()->isVisible();
        report.menu_open = w.account_menu->isVisible();
        w.account_menu->close();
        w.server_combo->hidePopup();
    });
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto read_lines = [&] {
        while (client.canReadLine()) {
            const QByteArray line = client.readLine().trimmed();
            if (line == "let go") {
                report.held_when_let_go = held.waiting();
                held.let_go();
            } else if (line.startsWith("result ")) {
                report.result = QJsonDocument::fromJson(line.mid(7)).object();
            } else {
                qInfo("client: %s", line.constData());
            }
        }
    };
    QObject::connect(&client, &QProcess::readyReadStandardOutput, read_lines);
    client.start(QStringLiteral(ORLUMEN_SYSTEM_PYTHON3),
                 QStringList{QStringLiteral(ORLUMEN_ONE_RUN_CLIENT)} + arguments);
    if (!client.waitForStarted(10000)) {
        qWarning("the client did not start: %s", qPrintable(client.errorString()));
        return report;
    }
    report.finished =
        QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 180000);
    if (!report.finished) {
        client.kill();
        client.waitForFinished(5000);
    }
    // What it printed last may still be unread.
    read_lines();
    report.exit_code = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    held.let_go();
    return report;
}

// Every call the client timed came back while the run went on; prints each time.
void expect_prompt_calls(findings& f, const client_report& report) {
    const QJsonArray calls = report.result.value("calls").toArray();
    f.expect(!calls.isEmpty(), "the client reported no timed call");
    for (const QJsonValue& value : calls) {
        const QJsonObject call = value.toObject();
        const QString what = call.value("what").toString();
        const double ms = call.value("ms").toDouble();
        qInfo(
            "call %-58s %8.1f ms%s", qPrintable(what), ms,
            call.contains("error") ? qPrintable(" (" + call.value("error").toString() + ")") : "");
        f.expect(ms < prompt_ms, QStringLiteral("%1 came back after %2 ms, held until the run "
                                                "ended (bound %3 ms)")
                                     .arg(what)
                                     .arg(ms, 0, 'f', 0)
                                     .arg(prompt_ms));
    }
}

void expect_client_done(findings& f, const client_report& report, const held_answers& held) {
    f.expect(report.finished, "the client did not finish within 180 s");
    f.expect(report.exit_code == 0,
             QStringLiteral("the client failed (exit code %1)").arg(report.exit_code));
    f.expect(!held.ran_out(), QStringLiteral("the held page waited out its %1 s before the client "
                                             "let it go: a call kept the client waiting")
                                  .arg(held_answers::longest_hold.count()));
}

const QString first_name = QStringLiteral("바람");  // 23 characters, three with a guild
const QString other_name = QStringLiteral("검은");  // another search's, with a guild page too
const QString listed_account = QStringLiteral("windmill");

}  // namespace

class one_run_test : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));
    }

    // While a search waits on a guild page: the search pressed again for another name, the
    // account search pressed, both fields' text set, rows chosen in both tables, the drop-down's
    // list opened and the account menu's "search by name" pressed through the entry kept from
    // its opening before the run. None of it acts, and every call is answered during the run.
    void every_way_in_is_refused_while_a_search_runs() {
        const lone_search expected = search_alone(first_name);
        QCOMPARE(expected.rows.size(), 23);
        QCOMPARE(expected.requests.size(), 4);  // the search page and three guild pages

        held_answers held(guild_path);
        const auto w = active_window(held.where());
        w->entry_aid->setText(listed_account);
        btn_aid_act(*w);
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        // The row the menu is opened for, and which "search by name" would search.
        select_row(w->treeview1, 1);
        const QStringList accounts_before = all_rows(w->treeview1);
        const QString combo_before = w->server_combo->currentText();
        // The client opens the account menu with the menu key, as a screen reader user does.
        w->treeview1->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w->treeview1->hasFocus(); }, 5000));
        held.site.forget_requests();
        held.hold();

        const client_report report =
            run_client(held, *w, {"every_way_in", first_name, other_name, "nomad88"});

        findings f;
        expect_client_done(f, report, held);
        f.expect(report.held_when_let_go == 1,
                 QStringLiteral("when the client had tried every way in, %1 request(s) waited on "
                                "the held page instead of the one search's")
                     .arg(report.held_when_let_go));
        expect_prompt_calls(f, report);
        f.expect_equal(requests_seen(held.site), expected.requests,
                       "the site's requests: one search's page and its guild pages, nothing else");
        f.expect_equal(all_rows(w->treeview), expected.rows, "the results table");
        f.expect_equal(all_rows(w->treeview1), accounts_before, "the account table");
        f.expect_equal(selected_row(w->treeview1), 1, "the account table's selected row");
        f.expect_equal(w->search_entry->text(), first_name, "the name field");
        f.expect_equal(w->entry_aid->text(), listed_account, "the account ID field");
        f.expect_equal(w->server_combo->currentText(), combo_before, "the drop-down's value");
        QStringList list_shown;
        for (const QJsonValue& call : report.result.value("list_shown").toArray())
            list_shown << call.toString();
        f.expect_equal(list_shown, QStringList(),
                       "the calls after which the drop-down's list showed");
        f.expect(!report.list_open, "the drop-down's list was open after the run");
        f.expect(!report.menu_open, "the account menu was open after the run");
        f.expect_equal(w->status_line->currentMessage(), expected.status, "the status line");
        f.expect_equal(report.result.value("status").toString(), expected.status,
                       "the status line's accessible name, as the client read it last");
        f.expect(!QApplication::overrideCursor(), "the busy cursor outlived the run");
        QVERIFY2(f.all_held(), qPrintable(f.summary()));
    }

    // Escape, pressed on the keyboard after a refused press of the search button, stops the run;
    // the refused press does not come back later as a search of its own.
    void escape_stops_a_search_after_a_refused_press() {
        const lone_search expected = search_alone(first_name);

        held_answers held(guild_path);
        const auto w = active_window(held.where());
        w->search_entry->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w->search_entry->hasFocus(); }, 5000));
        held.hold();

        const client_report report = run_client(held, *w, {"escape", first_name});
        // Anything deferred would have started by now: the client waited a second after the end.
        findings f;
        expect_client_done(f, report, held);
        expect_prompt_calls(f, report);
        f.expect_equal(requests_seen(held.site), expected.requests.mid(0, 2),
                       "the site's requests: the search page and the guild page it stopped on");
        f.expect_equal(w->treeview->topLevelItemCount(), 0, "the results table's rows");
        f.expect_equal(w->status_line->currentMessage(),
                       QStringLiteral("캐릭터 검색: 중지했습니다."), "the status line");
        f.expect_equal(report.result.value("status").toString(),
                       QStringLiteral("캐릭터 검색: 중지했습니다."),
                       "the status line's accessible name, as the client read it last");
        f.expect(!QApplication::overrideCursor(), "the busy cursor outlived the run");
        QVERIFY2(f.all_held(), qPrintable(f.summary()));
    }

    // With no run going, choosing a result through the Selection interface is answered at once;
    // the account lookup it starts goes on after the call has returned.
    void choosing_a_result_is_answered_before_its_account_is_listed() {
        held_answers held(shop_path);
        const auto w = active_window(held.where());
        w->search_entry->setText(first_name);
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        QCOMPARE(w->treeview->topLevelItem(7)->text(1), QStringLiteral("바람칼"));
        held.site.forget_requests();
        held.hold();

        const client_report report = run_client(held, *w, {"choose_result", "7"});
        findings f;
        expect_client_done(f, report, held);
        // The shop's answer is held until the client has its answer, so a call that came back
        // promptly came back before the lookup could end. Whether the lookup's request had
        // reached the shop by then is a race the lookup, begun from the event loop, may lose.
        expect_prompt_calls(f, report);
        f.expect_equal(accounts_looked_up(held.site), QStringList{QStringLiteral("바람칼")},
                       "the characters whose account was looked up");
        f.expect_equal(w->entry_aid->text(), QStringLiteral("nomad88"), "the account ID field");
        f.expect_equal(column_cells(w->treeview1, 3), QStringList(3, QStringLiteral("nomad88")),
                       "the account table's account IDs");
        f.expect_equal(w->status_line->currentMessage(),
                       QStringLiteral("계정 조회: 캐릭터 3명을 찾았습니다."), "the status line");
        QVERIFY2(f.all_held(), qPrintable(f.summary()));
    }
};

QTEST_MAIN(one_run_test)
#include "one_run_test.moc"
