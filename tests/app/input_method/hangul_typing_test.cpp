// Hangul typed through a real input method (ibus with its Hangul engine, on an X display): the
// syllable still being composed when Return or a click on the button starts the lookup is part of
// what the lookup sends, and it is sent once; in the results table a consonant or a syllable
// chooses the next name that starts with it, and what is still composed there when the focus
// leaves reaches no field. The keys go through the X server with xdotool, as a
// user's would; run_under_ibus.sh starts the display, the session bus and the input method.

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>
#include <optional>

#include "app/run/window_run.h"
#include "app/window/tables.h"
#include "gui_site.h"
#include "input_method/ibus_typing.h"
#include "lookups_started.h"
#include "posted_calls.h"
#include "table_reading.h"

using namespace ibus_typing;

class hangul_typing_test : public QObject {
    Q_OBJECT
  private slots:
    void the_syllable_still_composing_is_sent_once_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("by_button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sent");
        const QString search = QStringLiteral("/community/character/HtmlResult.asp");
        const QString shop = QStringLiteral("/tarnivex_new/ajax.pmx");
        QTest::newRow("name, Return")
            << "search_entry" << false << search << QStringLiteral("characterName=아린&");
        QTest::newRow("name, button")
            << "search_entry" << true << search << QStringLiteral("characterName=아린&");
        QTest::newRow("account, Return")
            << "entry_aid" << false << shop << QStringLiteral("&aid=%EC%95%84%EB%A6%B0");
        QTest::newRow("account, button")
            << "entry_aid" << true << shop << QStringLiteral("&aid=%EC%95%84%EB%A6%B0");
    }

    void the_syllable_still_composing_is_sent_once() {
        QFETCH(QString, field);
        QFETCH(bool, by_button);
        QFETCH(QString, path);
        QFETCH(QString, sent);

        gui_site site;
        const auto w = active_window(site.where());
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));
        QLineEdit* entry = w->window->findChild<QLineEdit*>(field);
        QPushButton* button = field == "search_entry" ? w->btn_search : w->btn_aid;
        preedit_watch watch(entry);

        QVERIFY(click(entry));
        QTRY_VERIFY2_WITH_TIMEOUT(entry->hasFocus(), "the click did not focus the field", 10000);
        QVERIFY2(compose_in(entry, watch, "dkfls", "아", "린"),
                 "the input method never composed 아 with 린 still open");

        QVERIFY(by_button ? click(button) : xdotool({"key", "Return"}));
        const auto asked = [&] {
            std::vector<std::string> found;
            for (const logged_request& r : site.requests())
                if (r.path == path.toStdString()) found.push_back(r.query + r.body);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!asked().empty(), 10000);
        // Keys typed after it come the same way, through the X server and ibus, so by the time
        // they show in the field whatever else either had to send of the first action has come,
        // and anything the program queued of it has run after them.
        if (!entry->hasFocus()) {
            QVERIFY(click(entry));
            QTRY_VERIFY2_WITH_TIMEOUT(entry->hasFocus(), "the click did not focus the field",
                                      10000);
        }
        QVERIFY(xdotool({"key", "End", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(entry->text(), QStringLiteral("아린1"), 10000);
        QVERIFY(posted_until_now_delivered());
        const std::vector<std::string> requests = asked();
        QCOMPARE(requests.size(), std::size_t{1});
        QVERIFY2(requests[0].find(sent.toStdString()) != std::string::npos, requests[0].c_str());
        QVERIFY2(watch.preedit.isEmpty(), qPrintable(watch.preedit));
    }

    // Keys of the two-set layout in Hangul mode: q is ㅂ, h ㅗ. Each key chooses a row, and
    // its lookup is over before the next key, since keys typed during a lookup are dropped.
    // Then the focus leaves with the letter still composed: by Tab, which ibus sees and commits
    // before, into the table; or by a click on a field or a button, which it never sees; or on
    // the drop-down, whose list takes the window's focus, which it does.
    void a_consonant_or_syllable_chooses_the_next_name_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("chosen");  // the rows looked up, one for each key
        QTest::addColumn<QString>("leaving");    // "Tab", or the objectName of what is clicked
        for (const QString leaving : {"Tab", "entry_aid"}) {
            const QString away = leaving == "Tab" ? "Tab away" : "click away";
            QTest::addRow("a consonant: the first name whose first syllable begins with it; %s",
                          qPrintable(away))
                << "q" << QList<int>{0} << leaving;
            QTest::addRow("the same consonant again moves on, round past the last; %s",
                          qPrintable(away))
                << "qqqq" << QList<int>{0, 2, 4, 0} << leaving;
            QTest::addRow("a consonant and then the syllable it begins; %s", qPrintable(away))
                << "qh" << QList<int>{0, 4} << leaving;
        }
        for (const QString leaving : {"search_entry", "btn_aid", "server_combo"}) {
            QTest::addRow("a consonant; click on %s", qPrintable(leaving))
                << "q" << QList<int>{0} << leaving;
            QTest::addRow("a syllable; click on %s", qPrintable(leaving))
                << "qh" << QList<int>{0, 4} << leaving;
        }
    }

    void a_consonant_or_syllable_chooses_the_next_name() {
        QFETCH(QString, keys);
        QFETCH(QList<int>, chosen);
        QFETCH(QString, leaving);

        gui_site site;
        const auto w = active_window(site.where());
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));
        QTreeWidget* table = w->treeview;
        const QStringList names = {"바람개비", "검은고양이", "별빛", "Moonlight", "보라돌이"};
        std::vector<QStringList> rows;
        for (const QString& name : names) rows.push_back({name, "", "", "", "", ""});
        tables::fill(table, rows);
        typing_watch watch(table);

        // The focus comes by Tab from the search button, so that no press chooses a row.
        w->btn_search->setFocus();
        QVERIFY(xdotool({"key", "Tab"}));
        QTRY_VERIFY2_WITH_TIMEOUT(table->hasFocus(), "Tab did not focus the table", 10000);
        QVERIFY(fresh_hangul_engine());
        QVERIFY(xdotool({"key", "Hangul"}));
        QStringList expected;
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY(xdotool({"key", keys.mid(i, 1)}));
            expected << names[chosen[i]];
            QTRY_VERIFY2_WITH_TIMEOUT(
                accounts_looked_up(site) == expected && !run_in_progress(),
                qPrintable("looked up \"" + accounts_looked_up(site).join(", ") +
                           "\"; the table had " + watch.arrived.join(", ")),
                10000);
        }
        QCOMPARE(selected_row(table), chosen.back());

        // Leaving the table with a letter still composed types it nowhere and chooses again
        // nothing.
        const QString account = w->entry_aid->text();  // the chosen row's account
        const auto accounts_listed = [&] {
            qsizetype listed = 0;
            for (const logged_request& r : site.requests())
                listed +=
                    QUrlQuery(QString::fromStdString(r.body)).queryItemValue("func") == "user_char";
            return listed;
        };
        const qsizetype listed_before = accounts_listed();
        if (leaving == "Tab") {
            QVERIFY(xdotool({"key", "Tab"}));
        } else {
            QWidget* away = w->window->findChild<QWidget*>(leaving);
            QVERIFY(away);
            QVERIFY(click(away));
        }
        // The account button lists the account, and the drop-down opens its list, closed again
        // by Escape; after either, a field is clicked to type in.
        if (leaving == "btn_aid") {
            QTRY_VERIFY_WITH_TIMEOUT(accounts_listed() == listed_before + 1 && !run_in_progress(),
                                     10000);
            QVERIFY(click(w->entry_aid));
        }
        if (leaving == "server_combo") {
            const int server = w->server_combo->currentIndex();
            QTRY_VERIFY_WITH_TIMEOUT(w->server_combo->view()->isVisible(), 10000);
            QVERIFY(xdotool({"key", "Escape"}));
            QTRY_VERIFY_WITH_TIMEOUT(!w->server_combo->view()->isVisible(), 10000);
            QCOMPARE(w->server_combo->currentIndex(), server);
            QVERIFY(click(w->entry_aid));
        }
        QLineEdit* field = leaving == "search_entry" ? w->search_entry : w->entry_aid;
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 10000);
        const QString held = field->text();
        QCOMPARE(held, leaving == "search_entry" ? QString() : account);
        // Keys typed there through the X server and ibus, as a user's next would be, at the end
        // (the cursor put there unseen by ibus). Had the engine gone on composing what the table
        // left, the vowel would join it (바, 봐); had it kept it, End would commit it here.
        field->end(false);
        QVERIFY(xdotool({"key", "k", "End", "1"}));
        QTRY_VERIFY2_WITH_TIMEOUT(field->text().endsWith('1'),
                                  qPrintable("the field holds \"" + field->text() + '"'), 10000);
        QVERIFY(posted_until_now_delivered());
        QCOMPARE(field->text(), held + QStringLiteral("ㅏ1"));
        if (field != w->entry_aid) QCOMPARE(w->entry_aid->text(), account);
        QCOMPARE(accounts_looked_up(site), expected);
        QCOMPARE(selected_row(table), chosen.back());
    }
};

QTEST_MAIN(hangul_typing_test)
#include "hangul_typing_test.moc"
