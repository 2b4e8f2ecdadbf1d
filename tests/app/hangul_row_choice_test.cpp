// What an input method's preedit and commit strings choose in a table: a Hangul consonant the
// next name whose first syllable begins with it, a syllable the next name starting with it, and
// the commit of what chose already nothing more. The events are sent as ibus sends them.

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>

#include "app/window/tables.h"
#include "gui_site.h"
#include "table_reading.h"

namespace {

// One step: "commit|preedit" for an input method event, "key X" for a key press typing X, or
// "focus out".
void send_step(QTreeWidget* table, const QString& step) {
    if (step.startsWith("key ")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, step.mid(4));
        QApplication::sendEvent(table, &key);
    } else if (step == "focus out") {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(table, &out);
    } else {
        const QStringList parts = step.split('|');
        QInputMethodEvent event(parts[1], {});
        event.setCommitString(parts[0]);
        QApplication::sendEvent(table, &event);
    }
}

const QStringList names = {"바람개비", "까치",       "별빛", "Moonlight",
                           "보라돌이", "검은고양이", "하늘"};

}  // namespace

class hangul_row_choice_test : public QObject {
    Q_OBJECT
  private slots:
    void input_method_letters_choose_rows_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("selected");  // after each step, -1 for none
        QTest::newRow("a consonant: the first name whose first syllable begins with it")
            << QStringList{"|ㅂ"} << QList<int>{0};
        QTest::newRow("the preedit taken away and committed chooses nothing more")
            << QStringList{"|ㅂ", "|", "ㅂ|"} << QList<int>{0, 0, 0};
        QTest::newRow("the same consonant again moves on, round past the last")
            << QStringList{"|ㅂ", "ㅂ|ㅂ", "ㅂ|ㅂ", "ㅂ|ㅂ"} << QList<int>{0, 2, 4, 0};
        QTest::newRow("the syllable chooses from where its consonant began")
            << QStringList{"|ㅂ", "|보", "|", "보|"} << QList<int>{0, 4, 4, 4};
        QTest::newRow("syllables committed alone each choose")
            << QStringList{"보|", "바|", "별|"} << QList<int>{4, 0, 2};
        QTest::newRow("several committed at once choose in turn")
            << QStringList{"보바|"} << QList<int>{0};
        QTest::newRow("a single consonant is not its double, nor the double the single")
            << QStringList{"|ㄱ", "ㄱ|ㄲ", "ㄲ|ㄱ"} << QList<int>{5, 1, 5};
        QTest::newRow("a consonant that no name begins with leaves the choice")
            << QStringList{"|ㅂ", "ㅂ|ㅈ"} << QList<int>{0, 0};
        QTest::newRow("nothing chosen, a syllable no name starts with")
            << QStringList{"|가"} << QList<int>{-1};
        QTest::newRow("a vowel alone starts no name") << QStringList{"|ㅏ"} << QList<int>{-1};
        QTest::newRow("a Latin key, then a consonant from the row it chose")
            << QStringList{"key m", "|ㅂ"} << QList<int>{3, 4};
        QTest::newRow("a consonant typed after the focus came back is a new letter")
            << QStringList{"|ㅂ", "focus out", "|ㅂ"} << QList<int>{0, 0, 2};
        QTest::newRow("a syllable after its consonant chose is one letter, then ㅎ another")
            << QStringList{"|ㅎ", "|하", "하|ㅂ"} << QList<int>{6, 6, 0};
    }

    void input_method_letters_choose_rows() {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, selected);

        const auto w = active_window();
        // The account table: letters choose there as in the results table, with no lookup.
        QTreeWidget* table = w->treeview1;
        std::vector<QStringList> rows;
        for (const QString& name : names) rows.push_back({name, "", "", "", "", ""});
        tables::fill(table, rows);
        table->setFocus();
        for (int i = 0; i < steps.size(); ++i) {
            send_step(table, steps[i]);
            QVERIFY2(
                selected_row(table) == selected[i],
                qPrintable(QString("after \"%1\": row %2").arg(steps[i]).arg(selected_row(table))));
        }
        for (int row = 0; row < names.size(); ++row)  // what was composed is shown nowhere
            QCOMPARE(table->topLevelItem(row)->text(1), names[row]);
    }

    // Qt's view says it takes no input method where its items are not editable, and ibus then
    // sends plain keys; the table says it does, whatever row is current.
    void the_table_takes_an_input_method_on_every_row() {
        const auto w = active_window();
        for (QTreeWidget* table : {w->treeview, w->treeview1}) {
            std::vector<QStringList> rows;
            for (const QString& name : names) rows.push_back({name, "", "", "", "", ""});
            tables::fill(table, rows);
            table->setFocus();
            for (int row : {0, 3}) {
                table->setCurrentItem(table->topLevelItem(row));
                QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImSurroundingText |
                                             Qt::ImCursorRectangle);
                QApplication::sendEvent(table, &query);
                QCOMPARE(query.value(Qt::ImEnabled).toBool(), true);
                QCOMPARE(query.value(Qt::ImSurroundingText).toString(), QString());
                const QRect at = query.value(Qt::ImCursorRectangle).toRect();
                const QRect expected = table->visualItemRect(table->topLevelItem(row))
                                           .translated(table->viewport()->pos());
                QCOMPARE(at.top(), expected.top());
            }
        }
    }
};

QTEST_MAIN(hangul_row_choice_test)
#include "hangul_row_choice_test.moc"
