// The character search as the user runs it: Return or the button, rows in the results table, and
// what a failure leaves behind.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "table_reading.h"
#include "tests/support/socket.h"

class search_window_test : public QObject {
    Q_OBJECT
  private slots:
    void return_and_the_button_run_the_same_search() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->search_entry->setText(QStringLiteral("바람결"));
        QTest::keyClick(w->search_entry, Qt::Key_Return);
        const QStringList by_return = row_cells(w->treeview, 0);
        QCOMPARE(by_return,
                 (QStringList{"1", "바람결", "하이 프리스트", "99", "62", "은빛날개", "접속중"}));
        const std::vector<logged_request> first = site.requests();

        site.forget_requests();
        tables::clear(w->treeview);
        QTest::mouseClick(w->btn_search, Qt::LeftButton);
        QCOMPARE(row_cells(w->treeview, 0), by_return);
        const std::vector<logged_request> second = site.requests();
        QCOMPARE(second.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            QCOMPARE(second[i].method, first[i].method);
            QCOMPARE(second[i].target, first[i].target);
        }
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("캐릭터 검색: 캐릭터 1명을 찾았습니다."));
        QVERIFY(!QApplication::overrideCursor());
    }

    void many_rows_then_a_smaller_search_leaves_only_the_second() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        const int many = w->treeview->topLevelItemCount();
        QVERIFY2(many > 20, qPrintable(QString::number(many)));
        QCOMPARE(key_of_row(w->treeview, many - 1), QString::number(many - 1) + "번");
        QCOMPARE(w->treeview->topLevelItem(many - 1)->text(0), QString::number(many));
        // The first character has no guild and shows its own status; a later one without a guild
        // and of another name is unknown.
        QCOMPARE(row_cells(w->treeview, 0).mid(1),
                 (QStringList{"바람개비", "위저드", "87", "45", "", "접속중"}));
        QCOMPARE(w->treeview->topLevelItem(3)->text(6), QStringLiteral("알수없음"));

        w->search_entry->setText(QStringLiteral("바람결"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 1);
        QCOMPARE(key_of_row(w->treeview, 0), QStringLiteral("0번"));
        QCOMPARE(w->treeview->topLevelItem(0)->text(1), QStringLiteral("바람결"));
    }

    void a_name_with_a_space_goes_to_the_chosen_server() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->server_combo->setCurrentIndex(2);
        w->search_entry->setText(QStringLiteral(" "));
        btn_event(*w);
        const std::vector<logged_request> asked = site.requests();
        QVERIFY(!asked.empty());
        // As sent: the space untrimmed and escaped as %20 (a "+" would be read as a space too).
        QCOMPARE(QString::fromStdString(asked[0].target),
                 QStringLiteral("/community/character/HtmlResult.asp?gameServerNum=2&"
                                "characterName=%20&sortValue=&curPage=&jobCode=&minLevel=&"
                                "maxLevel="));
        for (const logged_request& r : asked)
            QVERIFY2(r.query.find("gameServerNum=2&") != std::string::npos, r.target.c_str());
    }

    void an_unreachable_site_is_told_as_such() {
        // A port held by a socket that does not listen: connecting is refused, and nothing else
        // can take the port while the test runs.
        const test::unique_socket bound = test::loopback_socket();
        lookup::site_settings where = nowhere();
        where.community_base_url = where.shop_endpoint_url =
            "http://127.0.0.1:" + std::to_string(test::local_port(bound.get()));
        const auto w = shown_window(where);
        tables::fill(w->treeview, {{"old", "", "", "", "", ""}});
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("캐릭터 검색 실패: 서버에 연결할 수 없습니다."));
    }

    void the_busy_cursor_shows_while_the_site_is_asked() {
        // The site holds its first answer until the window's thread has looked at the cursor:
        // the window serves its timers while it waits on the network, and a timer looks.
        std::mutex lock;
        std::condition_variable looked_at;
        bool asked = false, looked = false;
        gui_site site([&](const httplib::Request&, httplib::Response&) {
            std::unique_lock<std::mutex> guard(lock);
            asked = true;
            looked_at.wait_for(guard, std::chrono::seconds(5), [&] { return looked; });
            return false;
        });
        const auto w = shown_window(site.where());
        int shape_while_asked = -1;  // -1 for no cursor of the program's own
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (const std::lock_guard<std::mutex> guard(lock); !asked || looked) return;
            if (const QCursor* cursor = QApplication::overrideCursor())
                shape_while_asked = cursor->shape();
            const std::lock_guard<std::mutex> guard(lock);
            looked = true;
            looked_at.notify_all();
        });
        look.start(1);
        w->search_entry->setText(QStringLiteral("바람결"));
        btn_event(*w);
        look.stop();
        QVERIFY(looked);
        QCOMPARE(shape_while_asked, int(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(search_window_test)
#include "search_window_test.moc"
