// Each handler's run ends by one deadline, every request it makes included: a site that answers
// each page in time but too slowly for the whole run ends the run as a timeout, with nothing
// half filled, and the next run has its own time again.

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "slow_site.h"
#include "table_reading.h"

namespace {

using namespace std::chrono_literals;

const QString search_timed_out =
    QStringLiteral("캐릭터 검색 실패: 서버가 제때 응답하지 않았습니다.");
const QString listing_timed_out =
    QStringLiteral("계정 조회 실패: 서버가 제때 응답하지 않았습니다.");

}  // namespace

class run_deadline_test : public QObject {
    Q_OBJECT
  private slots:
    void a_search_whose_guild_pages_drip_ends_at_the_runs_deadline() {
        // "바람" finds 23 characters, three of them in guilds: three guild pages of a second each
        // outlast a run of two seconds, however fast the machine, though each page comes well
        // within its request's own limit. The search page and the whole search without the delay
        // take a small part of the run, however slow the machine.
        slow_site slow(guild_path);
        slow.delay = 1s;
        const auto w = shown_window(slow.with_run_timeout(2s));
        tables::fill(w->treeview, {{"old", "", "", "", "", ""}});
        w->search_entry->setText(QStringLiteral("바람"));

        btn_event(*w);
        QCOMPARE(w->status_line->currentMessage(), search_timed_out);
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        QVERIFY(!QApplication::overrideCursor());

        // The window is usable again, and the next search has its own time.
        slow.delay = 0ms;
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
    }

    void finding_an_account_and_listing_it_share_one_deadline() {
        // Each shop question takes two seconds of a run of three: either alone ends a second
        // before the deadline, the two together a second after it, so the listing that follows
        // the found account has only what the finding left it.
        slow_site slow(shop_path);
        slow.delay = 2s;
        const auto w = shown_window(slow.with_run_timeout(3s));
        tables::fill(w->treeview, {{"바람결", "", "", "", "", ""}});
        tables::fill(w->treeview1, {{"a", "b", "before"}});

        select_row(w->treeview, 0);  // runs clicked_aid
        QCOMPARE(w->entry_aid->text(), QStringLiteral("windmill"));
        QCOMPARE(w->status_line->currentMessage(), listing_timed_out);
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);

        // A listing started on its own has the whole run for its one question.
        btn_aid_act(*w);
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        QCOMPARE(column_cells(w->treeview1, 3).front(), QStringLiteral("windmill"));
    }

    void a_trickling_page_ends_at_the_requests_own_limit() {
        gui_site site(breaking({{search_path, {}, [](httplib::Response& res) {
                                     res.set_chunked_content_provider(
                                         "text/html", [](size_t, httplib::DataSink& sink) {
                                             // A byte every 100 ms: above any low-speed floor.
                                             std::this_thread::sleep_for(100ms);
                                             return sink.write("x", 1);
                                         });
                                 }}}));
        lookup::site_settings s = site.where();
        s.options.limits.low_speed_time = 30s;
        s.options.limits.request_timeout = 700ms;
        const auto w = shown_window(s);
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(w->status_line->currentMessage(), search_timed_out);
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(run_deadline_test)
#include "run_deadline_test.moc"
