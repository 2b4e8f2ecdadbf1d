// The account side: choosing a result finds its account and lists it; a typed account ID lists
// with Return or the button. (Its failing steps are in failure_steps_test.)

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "table_reading.h"

namespace {

const std::string shop_path = "/tarnivex_new/ajax.pmx";

std::vector<std::string> shop_bodies(gui_site& site) {
    std::vector<std::string> bodies;
    for (const logged_request& r : site.requests())
        if (r.path == shop_path) bodies.push_back(r.body);
    return bodies;
}

void search(main_window& w, const QString& name) {
    w.search_entry->setText(name);
    btn_event(w);
}

}  // namespace

class account_window_test : public QObject {
    Q_OBJECT
  private slots:
    void choosing_a_result_lists_its_account() {
        gui_site site;
        const auto w = shown_window(site.where());
        search(*w, QStringLiteral("바람개비"));
        QCOMPARE(w->treeview->topLevelItemCount(), 1);
        select_row(w->treeview, 0);

        QCOMPARE(w->entry_aid->text(), QStringLiteral("windmill"));
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        QCOMPARE(row_cells(w->treeview1, 0), (QStringList{"1", "바람개비", "813-338", "windmill"}));
        QCOMPARE(column_cells(w->treeview1, 3), QStringList(6, "windmill"));
        QCOMPARE(column_cells(w->treeview1, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(key_of_row(w->treeview1, 5), QStringLiteral("5번"));
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다."));
        const std::vector<std::string> bodies = shop_bodies(site);
        QCOMPARE(bodies.size(), std::size_t{2});
        QCOMPARE(bodies[0], std::string("func=is_char&gameNum=0011&serverName=Morvane&charName=%EB%"
                                        "B0%94%EB%9E%8C%EA%B0%9C%EB%B9%84"));
        QCOMPARE(bodies[1],
                 std::string("func=user_char&gameNum=0011&serverName=Morvane&aid=windmill"));
    }

    void a_typed_account_lists_with_return_and_with_the_button() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->server_combo->setCurrentIndex(2);  // its answers come in windows-949
        w->entry_aid->setText(QStringLiteral("redfox"));
        QTest::keyClick(w->entry_aid, Qt::Key_Return);
        QCOMPARE(w->treeview1->topLevelItemCount(), 5);
        QCOMPARE(w->treeview1->topLevelItem(4)->text(1), QStringLiteral("똠방각하"));
        const QStringList by_return = column_cells(w->treeview1, 2);

        tables::clear(w->treeview1);
        QTest::mouseClick(w->btn_aid, Qt::LeftButton);
        QCOMPARE(column_cells(w->treeview1, 2), by_return);
        QCOMPARE(column_cells(w->treeview1, 3), QStringList(5, "redfox"));
        const std::vector<std::string> bodies = shop_bodies(site);
        QCOMPARE(bodies.size(), std::size_t{2});
        QCOMPARE(bodies[0], bodies[1]);
        QCOMPARE(bodies[0],
                 std::string("func=user_char&gameNum=0011&serverName=Kirten&aid=redfox"));
    }

    void the_shop_is_asked_with_the_browser_header_and_the_plain_form_type() {
        gui_site site;
        const auto w = shown_window(site.where());
        search(*w, QStringLiteral("바람개비"));
        site.forget_requests();
        select_row(w->treeview, 0);
        const std::vector<logged_request> asked = site.requests();
        QCOMPARE(asked.size(), std::size_t{2});
        for (const logged_request& r : asked) {
            QCOMPARE(r.method, std::string("POST"));
            QCOMPARE(
                r.header("User-Agent"),
                std::string("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
                            "like Gecko) Chrome/85.0.4183.121 Safari/537.36"));
            QCOMPARE(r.header("Content-Type"), std::string("application/x-www-form-urlencoded"));
            QCOMPARE(r.headers.count("Cookie"), std::size_t{0});
            QCOMPARE(r.headers.count("Expect"), std::size_t{0});
        }
        // The search pages carry no header of the lookup's own.
        search(*w, QStringLiteral("바람결"));
        for (const logged_request& r : site.requests())
            if (r.method == "GET")
                QVERIFY(r.header("User-Agent").find("Mozilla") == std::string::npos);
    }

    void a_typed_account_is_sent_as_typed() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->entry_aid->setText(QStringLiteral(" windmill "));
        btn_aid_act(*w);
        QCOMPARE(shop_bodies(site).at(0),
                 std::string("func=user_char&gameNum=0011&serverName=Morvane&aid=+windmill+"));
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);  // no such account
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 조회: 캐릭터 0명을 찾았습니다."));

        w->entry_aid->clear();
        btn_aid_act(*w);
        QCOMPARE(shop_bodies(site).at(1),
                 std::string("func=user_char&gameNum=0011&serverName=Morvane&aid="));
    }

    void the_server_is_read_anew_for_each_lookup() {
        gui_site site;
        const auto w = shown_window(site.where());
        search(*w, QStringLiteral("바람개비"));
        w->server_combo->setCurrentIndex(1);  // the same name is another character there
        QCOMPARE(shop_bodies(site).size(), std::size_t{0});  // switching starts nothing
        select_row(w->treeview, 0);
        QCOMPARE(w->entry_aid->text(), QStringLiteral("seaside"));
        const std::vector<std::string> bodies = shop_bodies(site);
        QVERIFY(bodies.at(0).find("serverName=Tessarund&") != std::string::npos);
        QVERIFY(bodies.at(1).find("serverName=Tessarund&") != std::string::npos);
    }

    void a_new_search_does_not_start_a_lookup_by_itself() {
        gui_site site;
        const auto w = shown_window(site.where());
        search(*w, QStringLiteral("바람"));
        select_row(w->treeview, 2);
        const std::size_t asked = shop_bodies(site).size();
        QCOMPARE(asked, std::size_t{2});
        search(*w, QStringLiteral("바람"));
        search(*w, QStringLiteral("없는이름"));
        QCOMPARE(shop_bodies(site).size(), asked);
    }

    void an_unreachable_shop_leaves_the_field_and_the_table() {
        lookup::site_settings where;
        {
            gui_site site;
            where = site.where();
        }
        gui_site community;
        where.community_base_url = community.where().community_base_url;
        const auto w = shown_window(where);
        search(*w, QStringLiteral("바람개비"));
        w->entry_aid->setText(QStringLiteral("before"));
        tables::fill(w->treeview1, {{"a", "b", "before"}});
        select_row(w->treeview, 0);
        QCOMPARE(w->entry_aid->text(), QStringLiteral("before"));
        QCOMPARE(w->treeview1->topLevelItemCount(), 1);
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 찾기 실패: 서버에 연결할 수 없습니다."));

        btn_aid_act(*w);
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 조회 실패: 서버에 연결할 수 없습니다."));
    }
};

QTEST_MAIN(account_window_test)
#include "account_window_test.moc"
