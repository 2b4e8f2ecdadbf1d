// Values reach the window exactly as the pages give them, a leading U+FEFF (ZERO WIDTH NO-BREAK
// SPACE) included, which Qt's own UTF-8 conversions take for a byte-order mark and drop: in every
// cell of both tables, in the account ID field, and in the account ID the listing then sends.

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <mutex>

#include "app/handlers/handlers.h"
#include "app/utf8_text.h"
#include "broken_site.h"
#include "gui_site.h"
#include "table_reading.h"

namespace {

const QString zwnbsp(QChar(0xFEFF));
// As a page writes it, so that the bytes on the wire carry no mark that a decoder could take.
const std::string ref = "&#xFEFF;";

responder utf8_page(std::string body) { return page(200, std::move(body)); }

// Two characters: the first has a guild, whose page gives its status; the second has none and
// shares the first's name, so its status is cut from its own first em.
std::string search_page() {
    const auto section = [](const std::string& dd3, const std::string& em1) {
        return "<section class=\"characterInfo\"><h1>" + ref + "바람</h1><dl><dd>1</dd><dd>" + ref +
               "기사</dd><dd>" + dd3 + "</dd></dl><em>" + em1 + "</em><em>" + ref + "50</em><em>" +
               ref + "20</em></section>";
    };
    return "<html><body>" +
           section("[<a href=\"/guild/g1\" onclick=\"g('1',234);\">" + ref + "길드</a>]", "x") +
           section("", "상태는: " + ref + "접속중") + "</body></html>";
}

}  // namespace

class values_kept_whole_test : public QObject {
    Q_OBJECT
  private slots:
    void the_crossing_keeps_every_code_point() {
        const struct {
            const char* what;
            std::string utf8;
            QString text;
        } cases[] = {
            {"empty", "", QString()},
            {"a leading U+FEFF",
             "\xEF\xBB\xBF"
             "77",
             zwnbsp + "77"},
            {"two of them",
             "\xEF\xBB\xBF\xEF\xBB\xBF"
             "a",
             zwnbsp + zwnbsp + "a"},
            {"one alone", "\xEF\xBB\xBF", zwnbsp},
            {"one in the middle",
             "a\xEF\xBB\xBF"
             "b",
             "a" + zwnbsp + "b"},
            {"Hangul and a supplementary character", "바람\xF0\x9F\x98\x80",
             QStringLiteral("바람") + QString::fromUcs4(U"\U0001F600", 1)},
        };
        for (const auto& c : cases) {
            QCOMPARE(from_utf8(c.utf8), c.text);
            QCOMPARE(to_utf8(c.text), c.utf8);
        }
    }

    void a_leading_zero_width_no_break_space_reaches_every_cell_and_the_request() {
        gui_site site(breaking({
            {search_path, {}, utf8_page(search_page())},
            {guild_path,
             {},
             utf8_page("<ul><li class=\"mine\"><em>" + ref + "접속중</em></li></ul>")},
        }));
        // The shop on a server of its own, which reads each form before it answers.
        std::vector<std::string> shop_forms;
        std::mutex forms_lock;
        const test::local_server shop([&](httplib::Server& s) {
            s.Post(shop_path, [&](const httplib::Request& req, httplib::Response& res) {
                const std::lock_guard<std::mutex> guard(forms_lock);
                shop_forms.push_back(req.body);
                res.set_content(shop_forms.size() == 1
                                    ? "<result><aid>" + ref + "77</aid><charid>1</charid></result>"
                                    : "<result><item><value>150000</value><text>" + ref +
                                          "바람결</text></item></result>",
                                "text/xml; charset=utf-8");
            });
        });
        lookup::site_settings where = site.where();
        where.shop_endpoint_url = shop.base_url();
        const auto w = shown_window(where);
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);

        const QString on = zwnbsp + QStringLiteral("접속중");
        QCOMPARE(row_cells(w->treeview, 0),
                 (QStringList{"1", zwnbsp + "바람", zwnbsp + "기사", zwnbsp + "50", zwnbsp + "20",
                              zwnbsp + "길드", on}));
        QCOMPARE(row_cells(w->treeview, 1), (QStringList{"2", zwnbsp + "바람", zwnbsp + "기사",
                                                         zwnbsp + "50", zwnbsp + "20", "", on}));

        select_row(w->treeview, 0);  // runs clicked_aid: the account, then its listing
        QTRY_COMPARE(w->treeview1->topLevelItemCount(), 1);
        QCOMPARE(w->entry_aid->text(), zwnbsp + "77");
        QCOMPARE(row_cells(w->treeview1, 0).mid(1).first(), zwnbsp + "바람결");
        QCOMPARE(row_cells(w->treeview1, 0).last(), zwnbsp + "77");

        // The name asked for and the account listed, byte for byte as the answers gave them.
        const std::lock_guard<std::mutex> guard(forms_lock);
        QCOMPARE(shop_forms.size(), std::size_t{2});
        QVERIFY2(shop_forms[0].find("charName=%EF%BB%BF%EB%B0%94%EB%9E%8C") != std::string::npos,
                 shop_forms[0].c_str());
        QVERIFY2(shop_forms[1].find("aid=%EF%BB%BF77") != std::string::npos, shop_forms[1].c_str());
    }
};

QTEST_MAIN(values_kept_whole_test)
#include "values_kept_whole_test.moc"
