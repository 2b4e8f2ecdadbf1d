// Windows: Hangul typed through a Korean input method as Qt's windows platform receives one
// (WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION): under Wine, whose X11 driver hands the X input
// method's composition on to the program's windows that way, with ibus and its Hangul engine as
// that input method and the keys typed through the X server with xdotool.
// run_under_ibus_on_wine.sh starts the display, the session bus and ibus.

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "app/run/window_run.h"
#include "app/window/tables.h"
#include "gui_site.h"
#include "input_method/ibus_typing.h"
#include "lookups_started.h"
#include "table_reading.h"

using namespace ibus_typing;

namespace {

bool on_windows_platform() {
    if (QGuiApplication::platformName() == QStringLiteral("windows")) return true;
    qWarning("not on Qt's windows platform: %s", qUtf8Printable(QGuiApplication::platformName()));
    return false;
}

}  // namespace

class hangul_ime_test : public QObject {
    Q_OBJECT
  private slots:
    // 아린 typed (dkfls) and Return pressed with 린 still composing: the field keeps 린, and the
    // one lookup Return starts sends the whole name.
    void the_syllable_still_composing_is_kept_on_return_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sent");
        QTest::newRow("name") << "search_entry"
                              << QStringLiteral("/community/character/HtmlResult.asp")
                              << QStringLiteral("characterName=아린&");
        QTest::newRow("account ID") << "entry_aid" << QStringLiteral("/tarnivex_new/ajax.pmx")
                                    << QStringLiteral("&aid=%EC%95%84%EB%A6%B0");
    }

    void the_syllable_still_composing_is_kept_on_return() {
        QFETCH(QString, field);
        QFETCH(QString, path);
        QFETCH(QString, sent);

        gui_site site;
        const auto w = active_window(site.where());
        QVERIFY(on_windows_platform());
        QLineEdit* entry = w->window->findChild<QLineEdit*>(field);
        preedit_watch watch(entry);

        QVERIFY(click(entry));
        QTRY_VERIFY2_WITH_TIMEOUT(entry->hasFocus(), "the click did not focus the field", 10000);
        QVERIFY2(compose_in(entry, watch, "dkfls", "아", "린"),
                 "the input method never composed 아 with 린 still open");

        QVERIFY(xdotool({"key", "Return"}));
        const auto asked = [&] {
            std::vector<std::string> found;
            for (const logged_request& r : site.requests())
                if (r.path == path.toStdString()) found.push_back(r.query + r.body);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!asked().empty() && !run_in_progress(), 10000);
        QCOMPARE(entry->text(), QStringLiteral("아린"));
        QVERIFY2(watch.preedit.isEmpty(), qUtf8Printable(watch.preedit));

        // A digit, which the Hangul engine passes on as it is, comes after anything that Return
        // left behind: once it has arrived, so would have a second commit or lookup.
        QVERIFY(xdotool({"key", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(entry->text(), QStringLiteral("아린1"), 10000);
        const std::vector<std::string> requests = asked();
        QCOMPARE(requests.size(), std::size_t{1});
        QVERIFY2(requests[0].find(sent.toStdString()) != std::string::npos, requests[0].c_str());
    }

    // Keys of the two-set layout in Hangul mode: q is ㅂ, h ㅗ. In the results table each row
    // chosen finds its account, which is over before the next key; in the account table a row
    // chosen starts nothing. Then the focus leaves, by Tab (which ibus sees, committing first)
    // or by a click, for the account ID field from the results table and the name field from
    // the account table.
    void a_consonant_or_syllable_chooses_the_next_name_data() {
        QTest::addColumn<bool>("results");  // the results table, else the account table
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("chosen");  // the row chosen after each key
        QTest::addColumn<bool>("by_click");
        struct {
            const char* what;
            const char* keys;
            QList<int> chosen;
        } const typed[] = {
            {"a consonant: the first name whose first syllable begins with it", "q", {0}},
            {"the same consonant again moves on, round past the last", "qqqq", {0, 2, 4, 0}},
            {"a consonant and then the syllable it begins", "qh", {0, 4}},
        };
        for (const auto& t : typed) {
            QTest::addRow("results table, %s; Tab away", t.what)
                << true << t.keys << t.chosen << false;
            QTest::addRow("account table, %s; click away", t.what)
                << false << t.keys << t.chosen << true;
        }
        QTest::addRow("results table, a consonant and then its syllable; click away")
            << true << "qh" << QList<int>{0, 4} << true;
    }

    void a_consonant_or_syllable_chooses_the_next_name() {
        QFETCH(bool, results);
        QFETCH(QString, keys);
        QFETCH(QList<int>, chosen);
        QFETCH(bool, by_click);

        gui_site site;
        const auto w = active_window(site.where());
        QVERIFY(on_windows_platform());
        QTreeWidget* table = results ? w->treeview : w->treeview1;
        QPushButton* before = results ? w->btn_search : w->btn_aid;
        QLineEdit* after = results ? w->entry_aid : w->search_entry;
        const QStringList names = {"바람개비", "검은고양이", "별빛", "Moonlight", "보라돌이"};
        std::vector<QStringList> rows;
        for (const QString& name : names) rows.push_back({name, "", "", "", "", ""});
        tables::fill(table, rows);
        typing_watch watch(table);

        // The focus comes by Tab from the button before the table, so that no press chooses a row.
        before->setFocus();
        QVERIFY(xdotool({"key", "Tab"}));
        QTRY_VERIFY2_WITH_TIMEOUT(table->hasFocus(), "Tab did not focus the table", 10000);
        QVERIFY(fresh_hangul_engine());
        QVERIFY(xdotool({"key", "Hangul"}));
        QStringList expected;
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY(xdotool({"key", keys.mid(i, 1)}));
            if (results) expected << names[chosen[i]];
            QTRY_VERIFY2_WITH_TIMEOUT(
                selected_row(table) == chosen[i] && accounts_looked_up(site) == expected &&
                    !run_in_progress(),
                qUtf8Printable(
                    QString("after key %1: row %2, looked up \"%3\"; the table had %4")
                        .arg(i + 1)
                        .arg(selected_row(table))
                        .arg(accounts_looked_up(site).join(", "), watch.arrived.join(", "))),
                10000);
        }

        // Leaving with a consonant or syllable still composed types it nowhere and chooses
        // nothing more. A digit typed at the end of the field the focus reaches, which the Hangul
        // engine passes on as it is, comes after anything the composition left behind.
        const QString text = after->text();  // from the results table, the chosen row's account
        const QString other = (results ? w->search_entry : w->entry_aid)->text();
        QVERIFY(by_click ? click(after) : xdotool({"key", "Tab"}));
        QTRY_VERIFY_WITH_TIMEOUT(after->hasFocus(), 10000);
        QVERIFY(xdotool({"key", "End", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(after->text(), text + '1', 10000);
        QCOMPARE((results ? w->search_entry : w->entry_aid)->text(), other);
        QCOMPARE(accounts_looked_up(site), expected);
        QCOMPARE(selected_row(table), chosen.back());
    }
};

QTEST_MAIN(hangul_ime_test)
#include "hangul_ime_test.moc"
