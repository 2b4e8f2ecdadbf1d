// Every step at which a lookup can fail, one table per handler and one row per step: the handler
// ends there, the table it cleared stays empty, every other widget keeps what it held, the status
// line says why, and the next lookup works. Also the status line for an https peer that is not
// trusted.

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <vector>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "table_reading.h"
#include "tests/support/self_signed.h"

namespace {

// A character section; the guild cell links to the guild page of guild_id, unless the link is
// given whole or left out.
std::string section(
    const std::string& name, int dds = 3, int ems = 3,
    const std::string& link = "<a href=\"/guild/ok\" onclick=\"g('1',234);\">길드</a>") {
    std::string s = "<section class=\"characterInfo\"><h1>" + name + "</h1><dl>";
    const std::string cells[] = {"1", "기사", "[" + link + "]"};
    for (int i = 0; i < dds; ++i) s += "<dd>" + cells[i] + "</dd>";
    s += "</dl>";
    const std::string ems_text[] = {"상태: 접속중", "50", "20"};
    for (int i = 0; i < ems; ++i) s += "<em>" + ems_text[i] + "</em>";
    return s + "</section>";
}
std::string guild_link(const std::string& guild_id) {
    return "<a href=\"/guild/" + guild_id + "\" onclick=\"g('1',234);\">길드</a>";
}
const std::string good_guild = "<ul><li class=\"mine\"><em>접속중</em></li></ul>";

responder shop_answer(std::string body) { return page(200, body, "text/xml; charset=utf-8"); }

const QString search_failed = QStringLiteral("캐릭터 검색 실패: ");
const QString find_failed = QStringLiteral("계정 찾기 실패: ");
const QString list_failed = QStringLiteral("계정 조회 실패: ");
const QString broken = QStringLiteral("응답을 받는 중에 연결이 끊겼습니다.");
const QString unreadable = QStringLiteral("페이지를 읽을 수 없습니다 (필요한 항목이 없습니다).");
const QString not_found = QStringLiteral("이 캐릭터의 계정을 찾지 못했습니다.");

// The stand-in behind the case's breakages, with limits tight enough for the stalled and the
// large answers to fail soon.
lookup::site_settings tight(const gui_site& site) {
    lookup::site_settings s = site.where();
    s.options.limits.low_speed_time = std::chrono::seconds(1);
    s.options.limits.max_body_bytes = 64 << 10;
    s.options.limits.max_redirects = 3;
    return s;
}

// One step of a character search that fails: the search for "실패" gets search_page, its guild
// "fail" gets guild_page, other guilds answer well.
struct search_step {
    const char* what;
    responder search_page, guild_page;
    QString status;
};

// One step of an account lookup that fails: the first and second questions to the shop get
// is_char and user_char (for a typed account, the first gets user_char).
struct account_step {
    const char* what;
    responder is_char, user_char;
    QString aid_after;  // the account ID field afterwards
    int rows_after;     // the account table afterwards: 1 is the row it held before
    std::size_t posts;  // questions to the shop
    QString status;
};

std::size_t shop_posts(gui_site& site) {
    std::size_t n = 0;
    for (const logged_request& r : site.requests()) n += r.path == shop_path;
    return n;
}

// Runs the account steps, each started the way `start` starts it on a window whose results table
// holds "old" and "실패" and whose account ID field holds `aid_before`.
void run_account_steps(const std::vector<account_step>& steps, const QString& aid_before,
                       const std::function<void(main_window&)>& start, bool typed) {
    for (const account_step& s : steps) {
        std::vector<breakage> breakages;
        if (typed) {
            breakages.push_back({shop_path, nth_is(1), s.user_char});
        } else {
            if (s.is_char) breakages.push_back({shop_path, nth_is(1), s.is_char});
            if (s.user_char) breakages.push_back({shop_path, nth_is(2), s.user_char});
        }
        gui_site site(breaking(breakages));
        const auto w = shown_window(tight(site));
        w->search_entry->setText(QStringLiteral("typed"));
        tables::fill(w->treeview, {{"old", "", "", "", "", ""}, {"실패", "", "", "", "", ""}});
        w->entry_aid->setText(aid_before);
        tables::fill(w->treeview1, {{"a", "b", "before"}});
        const QStringList results = column_cells(w->treeview, 1);

        start(*w);
        QVERIFY2(w->status_line->currentMessage() == s.status,
                 qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
        QVERIFY2(w->entry_aid->text() == s.aid_after,
                 qPrintable(QString(s.what) + ": " + w->entry_aid->text()));
        QVERIFY2(w->treeview1->topLevelItemCount() == s.rows_after, s.what);
        if (s.rows_after == 1)
            QVERIFY2(row_cells(w->treeview1, 0) == (QStringList{"1", "a", "b", "before"}), s.what);
        QVERIFY2(shop_posts(site) == s.posts, s.what);
        QVERIFY2(w->search_entry->text() == "typed" && w->server_combo->currentIndex() == 0 &&
                     column_cells(w->treeview, 1) == results,
                 s.what);
        QVERIFY(!QApplication::overrideCursor());

        // The window stays usable: the next listing works.
        w->entry_aid->setText(QStringLiteral("windmill"));
        btn_aid_act(*w);
        QVERIFY2(w->treeview1->topLevelItemCount() == 6,
                 qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
    }
}

}  // namespace

class failure_steps_test : public QObject {
    Q_OBJECT
  private slots:
    void a_search_ends_at_each_failing_step() {
        const std::string one_guild = section("가", 3, 3, guild_link("fail"));
        const std::string five =
            section("가", 3, 3, guild_link("fail1")) + section("나", 3, 3, guild_link("fail2")) +
            section("다", 3, 3, guild_link("fail")) + section("라", 3, 3, guild_link("fail4")) +
            section("마", 3, 3, guild_link("fail5"));
        const search_step steps[] = {
            {"search page with an error status",
             page(503, "busy"),
             {},
             search_failed + QStringLiteral("서버가 오류 상태 503을(를) 보냈습니다.")},
            // Not a failure, but it ends the search with the table empty all the same.
            {"no character section",
             page(200, "<p>없음</p>"),
             {},
             QStringLiteral("캐릭터 검색: 일치하는 캐릭터가 없습니다.")},
            {"a section without its heading",
             page(200, "<section class=\"characterInfo\"><dd>a</dd></section>"),
             {},
             search_failed + unreadable},
            {"search page cut short", cut_short(), {}, search_failed + broken},
            {"search page stalls",
             stalled(),
             {},
             search_failed + QStringLiteral("서버가 제때 응답하지 않았습니다.")},
            {"search page too large",
             page(200, std::string(100 << 10, ' ')),
             {},
             search_failed + QStringLiteral("서버의 응답이 너무 큽니다.")},
            {"search page redirects away from http",
             redirect("ftp://127.0.0.1/x"),
             {},
             search_failed + QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            {"search page redirects in a loop",
             redirect(search_path + "?characterName=%EC%8B%A4%ED%8C%A8"),
             {},
             search_failed + QStringLiteral("서버가 너무 여러 번 다른 주소로 보냈습니다.")},
            {"two dd", page(200, section("가", 2, 3)), {}, search_failed + unreadable},
            {"two em", page(200, section("가", 3, 2)), {}, search_failed + unreadable},
            {"a second section incomplete",
             page(200, section("가") + section("나", 3, 1)),
             {},
             search_failed + unreadable},
            {"guild link without href",
             page(200, section("가", 3, 3, "<a onclick=\"g('1',234);\">길드</a>")),
             {},
             search_failed + unreadable},
            {"guild link without onclick",
             page(200, section("가", 3, 3, "<a href=\"/guild/ok\">길드</a>")),
             {},
             search_failed + unreadable},
            {"guild page with an error status", page(200, one_guild), page(500, ""),
             search_failed + QStringLiteral("서버가 오류 상태 500을(를) 보냈습니다.")},
            {"guild page without members", page(200, one_guild), page(200, "<ul></ul>"),
             search_failed + unreadable},
            {"guild page cut short", page(200, one_guild), cut_short(), search_failed + broken},
            {"guild page redirects to a file", page(200, one_guild), redirect("file:///etc/passwd"),
             search_failed + QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            {"mine entry without em beside a master with one", page(200, one_guild),
             page(200, "<li class=\"guildMaster\"><em>접속중</em></li><li class=\"mine\">나</li>"),
             search_failed + unreadable},
            {"the third of five guild pages fails", page(200, five), page(404, "없음"),
             search_failed + QStringLiteral("서버가 오류 상태 404을(를) 보냈습니다.")},
        };
        for (const search_step& s : steps) {
            std::vector<breakage> breakages = {
                {search_path, param_is("characterName", "실패"), s.search_page}};
            if (s.guild_page)
                breakages.push_back({guild_path, param_is("GDID", "fail"), s.guild_page});
            breakages.push_back({guild_path, param_is("GDID", "ok"), page(200, good_guild)});
            for (const char* other : {"fail1", "fail2", "fail4", "fail5"})
                breakages.push_back({guild_path, param_is("GDID", other), page(200, good_guild)});
            gui_site site(breaking(breakages));
            const auto w = shown_window(tight(site));
            w->server_combo->setCurrentIndex(2);
            tables::fill(w->treeview, {{"old", "", "", "", "", ""}});
            w->entry_aid->setText(QStringLiteral("kept"));
            tables::fill(w->treeview1, {{"a", "b", "kept"}, {"c", "d", "kept"}});
            w->search_entry->setText(QStringLiteral("실패"));

            btn_event(*w);
            QVERIFY2(w->status_line->currentMessage() == s.status,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
            QVERIFY2(w->treeview->topLevelItemCount() == 0, s.what);
            QVERIFY2(w->search_entry->text() == "실패" && w->entry_aid->text() == "kept" &&
                         w->server_combo->currentIndex() == 2 &&
                         column_cells(w->treeview1, 1) == (QStringList{"a", "c"}),
                     s.what);
            QVERIFY(!QApplication::overrideCursor());

            // The window stays usable: the next search works.
            w->search_entry->setText(QStringLiteral("똠방각하"));
            btn_event(*w);
            QVERIFY2(w->treeview->topLevelItemCount() >= 1,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
        }
    }

    // clicked_aid, started by choosing the "실패" row: it asks for the account, then lists it.
    void an_account_of_a_character_ends_at_each_failing_step() {
        const responder owner_broken =
            shop_answer("<result><aid>broken</aid><charid>1</charid></result>");
        const responder owner_windmill =
            shop_answer("<result><aid>windmill</aid><charid>1</charid></result>");
        const std::vector<account_step> steps = {
            {"is_char without charid",
             shop_answer("<result><aid>x</aid></result>"),
             {},
             "before",
             1,
             1,
             find_failed + not_found},
            {"is_char without aid",
             shop_answer("<result><charid>1</charid></result>"),
             {},
             "before",
             1,
             1,
             find_failed + not_found},
            {"is_char cut short", cut_short(), {}, "before", 1, 1, find_failed + broken},
            {"is_char redirects to a file",
             redirect("file:///etc/passwd"),
             {},
             "before",
             1,
             1,
             find_failed + QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            // Not failures: an empty aid lists an empty account, and an error status is read
            // like any answer.
            {"is_char with an empty aid",
             shop_answer("<result><aid></aid><charid>1</charid></result>"),
             {},
             "",
             0,
             2,
             QStringLiteral("계정 조회: 캐릭터 0명을 찾았습니다.")},
            {"is_char with an error status",
             page(500, "<result><aid>windmill</aid><charid>1</charid></result>",
                  "text/xml; charset=utf-8"),
             {},
             "windmill",
             6,
             2,
             QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다.")},
            {"listing after is_char cut short", owner_broken, cut_short(), "broken", 0, 2,
             list_failed + broken},
            {"listing after is_char without value", owner_broken,
             shop_answer("<item><text>가</text></item>"), "broken", 0, 2, list_failed + unreadable},
            {"listing after is_char without text", owner_windmill,
             shop_answer("<item><value>1</value></item>"), "windmill", 0, 2,
             list_failed + unreadable},
        };
        run_account_steps(
            steps, QStringLiteral("before"), [](main_window& w) { select_row(w.treeview, 1); },
            false);
    }

    // btn_aid_act on the typed "broken".
    void a_typed_account_listing_ends_at_each_failing_step() {
        const std::vector<account_step> steps = {
            {"typed listing cut short", {}, cut_short(), "broken", 0, 1, list_failed + broken},
            {"typed listing too large",
             {},
             page(200, std::string(100 << 10, ' ')),
             "broken",
             0,
             1,
             list_failed + QStringLiteral("서버의 응답이 너무 큽니다.")},
            {"typed listing whose second item lacks its text",
             {},
             shop_answer(
                 "<item><value>1</value><text>가</text></item><item><value>2</value></item>"),
             "broken",
             0,
             1,
             list_failed + unreadable},
        };
        run_account_steps(steps, QStringLiteral("broken"), btn_aid_act, true);
    }

    void an_untrusted_certificate_is_told_as_such() {
        const test::self_signed cert;  // not in the default bundle
        std::atomic<int> answered{0};
        test::local_server server(
            [&answered](httplib::Server& s) {
                s.set_pre_routing_handler([&answered](const httplib::Request&, httplib::Response&) {
                    ++answered;
                    return httplib::Server::HandlerResponse::Unhandled;
                });
            },
            cert.cert_file, cert.key_file);
        lookup::site_settings where;
        where.community_base_url = server.base_url();
        where.shop_endpoint_url = server.base_url();
        const auto w = shown_window(where);
        tables::fill(w->treeview, {{"old", "", "", "", "", ""}});
        tables::fill(w->treeview1, {{"a", "b", "c"}});
        w->search_entry->setText(QStringLiteral("바람결"));
        w->entry_aid->setText(QStringLiteral("windmill"));

        btn_event(*w);
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("캐릭터 검색 실패: 서버의 인증서를 신뢰할 수 없습니다."));
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        btn_aid_act(*w);
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 조회 실패: 서버의 인증서를 신뢰할 수 없습니다."));
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);
        QCOMPARE(answered.load(), 0);  // no request crossed the failed handshake
    }
};

QTEST_MAIN(failure_steps_test)
#include "failure_steps_test.moc"
