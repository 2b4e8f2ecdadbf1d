// Every step at which a character search or an account lookup can fail, one row each: the
// handler ends there, the table it cleared stays empty, every other widget keeps what it held,
// and the next lookup works. Also the status line for an https peer that is not trusted.

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <thread>
#include <vector>

#include "app/handlers.h"
#include "gui_site.h"
#include "table_reading.h"
#include "tests/support/self_signed.h"

namespace {

using responder = std::function<void(httplib::Response&)>;

const std::string search_path = "/community/character/HtmlResult.asp";
const std::string guild_path = "/community/character/HtmlGuildResult.asp";
const std::string shop_path = "/tarnivex_new/ajax.pmx";

responder page(int status, std::string body) {
    return [=](httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/html; charset=utf-8");
    };
}
// Promises a hundred bytes, sends a few and hangs up.
responder cut_short() {
    return [](httplib::Response& res) {
        res.set_content_provider(100, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("<html>", 6);
            return false;
        });
    };
}
// Sends the head, then nothing for longer than the window's test limits allow.
responder stalled() {
    return [](httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            sink.done();
            return true;
        });
    };
}
responder redirect(std::string to) {
    return [=](httplib::Response& res) { res.set_redirect(to, 302); };
}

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

const QString search_failed = QStringLiteral("캐릭터 검색 실패: ");
const QString broken = QStringLiteral("응답을 받는 중에 연결이 끊겼습니다.");
const QString unreadable = QStringLiteral("페이지를 읽을 수 없습니다 (필요한 항목이 없습니다).");

// What the widgets held before a lookup, to compare with after.
struct widgets_state {
    QString name, aid;
    int server;
    QStringList results, accounts;  // the first row of each table
    int result_rows, account_rows;
};
widgets_state state_of(const main_window& w) {
    return {w.search_entry->text(),          w.entry_aid->text(),
            w.server_combo->currentIndex(),  row_cells(w.treeview, 0),
            row_cells(w.treeview1, 0),       w.treeview->topLevelItemCount(),
            w.treeview1->topLevelItemCount()};
}

// A window on the stand-in whose requests for the failing name or guild, and whose first shop
// requests, are answered by the case; every other request reaches the stand-in. (The shop is
// told apart by order: a form body is read only after the interception.)
struct failing_site {
    failing_site(responder search_page, responder guild_page, std::vector<responder> shop)
        : site([=, shop_seen = std::make_shared<std::atomic<std::size_t>>(0)](
                   const httplib::Request& req, httplib::Response& res) {
              responder answer;
              const std::string guild = req.get_param_value("GDID");
              if (req.path == search_path && req.get_param_value("characterName") == "실패")
                  answer = search_page;
              if (req.path == guild_path && guild == "fail") answer = guild_page;
              if (req.path == guild_path && guild != "fail") answer = page(200, good_guild);
              if (req.path == shop_path) {
                  const std::size_t n = (*shop_seen)++;
                  if (n < shop.size()) answer = shop[n];
              }
              if (!answer) return false;
              answer(res);
              return true;
          }) {}

    lookup::site where() const {
        lookup::site s = site.where();
        s.options.limits.low_speed_time = std::chrono::seconds(1);
        s.options.limits.max_body_bytes = 64 << 10;
        s.options.limits.max_redirects = 3;
        return s;
    }

    gui_site site;
};

}  // namespace

class failure_steps_test : public QObject {
    Q_OBJECT
  private slots:
    void a_search_ends_at_each_failing_step() {
        struct step {
            const char* what;
            responder search_page, guild_page;
            QString reason;
        };
        const std::string five =
            section("가", 3, 3, guild_link("fail1")) + section("나", 3, 3, guild_link("fail2")) +
            section("다", 3, 3, guild_link("fail")) + section("라", 3, 3, guild_link("fail4")) +
            section("마", 3, 3, guild_link("fail5"));
        const step steps[] = {
            {"search page cut short", cut_short(), {}, broken},
            {"search page stalls",
             stalled(),
             {},
             QStringLiteral("서버가 제때 응답하지 않았습니다.")},
            {"search page too large",
             page(200, std::string(100 << 10, ' ')),
             {},
             QStringLiteral("서버의 응답이 너무 큽니다.")},
            {"search page redirects away from http",
             redirect("ftp://127.0.0.1/x"),
             {},
             QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            {"search page redirects in a loop",
             redirect(search_path + "?characterName=%EC%8B%A4%ED%8C%A8"),
             {},
             QStringLiteral("서버가 너무 여러 번 다른 주소로 보냈습니다.")},
            {"two dd", page(200, section("가", 2, 3)), {}, unreadable},
            {"two em", page(200, section("가", 3, 2)), {}, unreadable},
            {"a second section incomplete",
             page(200, section("가") + section("나", 3, 1)),
             {},
             unreadable},
            {"guild link without href",
             page(200, section("가", 3, 3, "<a onclick=\"g('1',234);\">길드</a>")),
             {},
             unreadable},
            {"guild link without onclick",
             page(200, section("가", 3, 3, "<a href=\"/guild/ok\">길드</a>")),
             {},
             unreadable},
            {"guild page cut short", page(200, section("가", 3, 3, guild_link("fail"))),
             cut_short(), broken},
            {"guild page redirects to a file", page(200, section("가", 3, 3, guild_link("fail"))),
             redirect("file:///etc/passwd"),
             QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            {"mine entry without em beside a master with one",
             page(200, section("가", 3, 3, guild_link("fail"))),
             page(200, "<li class=\"guildMaster\"><em>접속중</em></li><li class=\"mine\">나</li>"),
             unreadable},
            {"the third of five guild pages fails", page(200, five), page(404, "없음"),
             QStringLiteral("서버가 오류 상태 404을(를) 보냈습니다.")},
        };
        for (const step& s : steps) {
            failing_site site(s.search_page, s.guild_page, {});
            const auto w = shown_window(site.where());
            w->server_combo->setCurrentIndex(2);
            fill(w->treeview, {{"old", "", "", "", "", ""}});
            w->entry_aid->setText(QStringLiteral("kept"));
            fill(w->treeview1, {{"a", "b", "kept"}, {"c", "d", "kept"}});
            w->search_entry->setText(QStringLiteral("실패"));
            widgets_state before = state_of(*w);

            btn_event(*w);
            QVERIFY2(w->status_line->currentMessage() == search_failed + s.reason,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
            QVERIFY2(w->treeview->topLevelItemCount() == 0, s.what);
            before.results = {};
            before.result_rows = 0;
            const widgets_state after = state_of(*w);
            QVERIFY2(after.name == before.name && after.aid == before.aid &&
                         after.server == before.server && after.accounts == before.accounts &&
                         after.account_rows == before.account_rows,
                     s.what);
            QVERIFY(!QApplication::overrideCursor());

            w->search_entry->setText(QStringLiteral("똠방각하"));
            btn_event(*w);
            QVERIFY2(w->treeview->topLevelItemCount() >= 1,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
        }
    }

    void an_account_lookup_ends_at_each_failing_step() {
        struct step {
            const char* what;
            bool by_selection;  // clicked_aid on the selected "실패"; else the typed "broken"
            responder is_char, user_char;
            QString aid_after;
            bool account_table_kept;  // else cleared
            QString status;
        };
        const QString find_failed = QStringLiteral("계정 찾기 실패: ");
        const QString list_failed = QStringLiteral("계정 조회 실패: ");
        const responder owner_broken =
            page(200, "<result><aid>broken</aid><charid>1</charid></result>");
        const step steps[] = {
            {"is_char cut short", true, cut_short(), {}, "before", true, find_failed + broken},
            {"is_char redirects to a file",
             true,
             redirect("file:///etc/passwd"),
             {},
             "before",
             true,
             find_failed + QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.")},
            {"listing after is_char cut short", true, owner_broken, cut_short(), "broken", false,
             list_failed + broken},
            {"listing after is_char without value", true, owner_broken,
             page(200, "<item><text>가</text></item>"), "broken", false, list_failed + unreadable},
            {"typed listing cut short",
             false,
             {},
             cut_short(),
             "broken",
             false,
             list_failed + broken},
            {"typed listing too large",
             false,
             {},
             page(200, std::string(100 << 10, ' ')),
             "broken",
             false,
             list_failed + QStringLiteral("서버의 응답이 너무 큽니다.")},
            {"typed listing whose second item lacks its text",
             false,
             {},
             page(200, "<item><value>1</value><text>가</text></item><item><value>2</value></item>"),
             "broken",
             false,
             list_failed + unreadable},
        };
        for (const step& s : steps) {
            failing_site site({}, {},
                              s.by_selection ? std::vector<responder>{s.is_char, s.user_char}
                                             : std::vector<responder>{s.user_char});
            const auto w = shown_window(site.where());
            w->server_combo->setCurrentIndex(2);
            w->search_entry->setText(QStringLiteral("typed"));
            fill(w->treeview, {{"old", "", "", "", "", ""}, {"실패", "", "", "", "", ""}});
            w->entry_aid->setText(s.by_selection ? QStringLiteral("before")
                                                 : QStringLiteral("broken"));
            fill(w->treeview1, {{"a", "b", "before"}});
            const widgets_state before = state_of(*w);

            if (s.by_selection) {
                select_row(w->treeview, 1);  // the selection starts clicked_aid
            } else {
                btn_aid_act(*w);
            }
            QVERIFY2(w->status_line->currentMessage() == s.status,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
            QVERIFY2(w->entry_aid->text() == s.aid_after, s.what);
            const widgets_state after = state_of(*w);
            if (s.account_table_kept) {
                QVERIFY2(after.accounts == before.accounts && after.account_rows == 1, s.what);
            } else {
                QVERIFY2(after.account_rows == 0, s.what);
            }
            QVERIFY2(after.name == before.name && after.server == before.server &&
                         after.result_rows == before.result_rows && after.results == before.results,
                     s.what);
            QVERIFY(!QApplication::overrideCursor());

            w->entry_aid->setText(QStringLiteral("redfox"));
            btn_aid_act(*w);
            QVERIFY2(w->treeview1->topLevelItemCount() == 5,
                     qPrintable(QString(s.what) + ": " + w->status_line->currentMessage()));
        }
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
        lookup::site where;
        where.community_base_url = server.base_url();
        where.shop_endpoint_url = server.base_url();
        const auto w = shown_window(where);
        fill(w->treeview, {{"old", "", "", "", "", ""}});
        fill(w->treeview1, {{"a", "b", "c"}});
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
