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

// The Hangul engine keeps its input mode from one window to the next; choosing it afresh starts
// it in Latin mode, so that the Hangul key always switches to Hangul.
bool fresh_hangul_engine() {
    if (!ibus({"engine", "xkb:us::eng"}) || !ibus({"engine", "hangul"})) {
        qWarning("ibus could not choose the Hangul engine afresh");
        return false;
    }
    if (!QTest::qWaitFor([] { return ibus({"engine"}) == QStringLiteral("hangul"); }, 10000)) {
        qWarning("ibus does not report the Hangul engine");
        return false;
    }
    return true;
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
        // Keys that reach the field before ibus has taken up its input context come through as
        // Latin letters; that is the machine being slow, not the program, so it is tried again.
        bool composing = false;
        for (int attempt = 1; attempt <= 3 && !composing; ++attempt) {
            QVERIFY(fresh_hangul_engine());
            entry->clear();
            QVERIFY(xdotool({"key", "Hangul"}));
            QVERIFY(xdotool({"type", "--delay", "50", "dkfls"}));
            composing = QTest::qWaitFor(
                [&] { return entry->text() == "아" && watch.preedit == "린"; }, 10000);
            if (!composing)
                qWarning("attempt %d: text \"%s\", composing \"%s\"", attempt,
                         qPrintable(entry->text()), qPrintable(watch.preedit));
        }
        QVERIFY2(composing, "the input method never composed 아 with 린 still open");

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
