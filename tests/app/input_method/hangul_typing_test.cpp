// Hangul typed through a real input method (ibus with its Hangul engine, on an X display): the
// syllable still being composed when Return or a click on the button starts the lookup is part of
// what the lookup sends, and it is sent once. The keys go through the X server with xdotool, as a
// user's would; run_under_ibus.sh starts the display, the session bus and the input method.

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "gui_site.h"

namespace {

// Sends keys or pointer actions through the X server; fails the test if xdotool cannot.
bool xdotool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(' ')),
                 p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Runs ibus's command line and gives what it printed, or nothing where it failed.
std::optional<QString> ibus(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("ibus"), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool click(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// What the input method shows in a field and has not committed yet.
struct preedit_watch : QObject {
    explicit preedit_watch(QObject* field) { field->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
        return false;
    }
    QString preedit;
};

}  // namespace

class hangul_typing_test : public QObject {
    Q_OBJECT
  private slots:
    // The Hangul engine keeps its input mode from one window to the next; choosing it afresh
    // starts it in Latin mode, so that the Hangul key below always switches to Hangul.
    void init() {
        QVERIFY2(ibus({"engine", "xkb:us::eng"}), "ibus could not switch engines");
        QVERIFY2(ibus({"engine", "hangul"}), "ibus could not choose the Hangul engine");
        QTRY_COMPARE_WITH_TIMEOUT(ibus({"engine"}).value_or(QString()), QStringLiteral("hangul"),
                                  10000);
    }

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
        QVERIFY(xdotool({"key", "Hangul"}));
        QVERIFY(xdotool({"type", "--delay", "50", "dkfls"}));
        QTRY_VERIFY2_WITH_TIMEOUT(
            entry->text() == QStringLiteral("아") && watch.preedit == QStringLiteral("린"),
            qPrintable("the input method did not compose 아 and 린: text \"" + entry->text() +
                       "\", composing \"" + watch.preedit + "\""),
            10000);

        QVERIFY(by_button ? click(button) : xdotool({"key", "Return"}));
        const auto asked = [&] {
            std::vector<std::string> found;
            for (const logged_request& r : site.requests())
                if (r.path == path.toStdString()) found.push_back(r.query + r.body);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!asked().empty(), 10000);
        QTest::qWait(300);  // a second request, if one were coming
        const std::vector<std::string> requests = asked();
        QCOMPARE(requests.size(), std::size_t{1});
        QVERIFY2(requests[0].find(sent.toStdString()) != std::string::npos, requests[0].c_str());
        QCOMPARE(entry->text(), QStringLiteral("아린"));
        QVERIFY2(watch.preedit.isEmpty(), qPrintable(watch.preedit));
    }
};

QTEST_MAIN(hangul_typing_test)
#include "hangul_typing_test.moc"
