#pragma once

// What the tests that type through ibus share: keys and pointer actions sent through the X
// server with xdotool, as a user's would be, the ibus command line, and watches on what the
// input method hands a control.

#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <optional>

namespace ibus_typing {

#ifdef Q_OS_WIN
// Under Wine the test program is a Windows one. Wine starts a Unix program for it but gives back
// no handle that the program's end signals, so each runs through run_tool.sh, which writes the
// exit status and output to a file of its own in the folder the launcher names in
// ORLUMEN_TOOL_RESULTS. The build names the shell, the script and the tools by their Unix paths
// (the shell as Wine's Z: drive shows it).
inline std::optional<QString> run(const char* tool, const QStringList& arguments,
                                  QString* error = nullptr) {
    static int runs = 0;
    const QString result =
        qEnvironmentVariable("ORLUMEN_TOOL_RESULTS") + '/' + QString::number(++runs);
    if (!QProcess::startDetached(QStringLiteral(ORLUMEN_SH),
                                 QStringList{ORLUMEN_RUN_TOOL, result, tool} + arguments)) {
        if (error) *error = "Wine did not start it";
        return std::nullopt;
    }
    QFile file(QStringLiteral("Z:") + result);
    if (!QTest::qWaitFor([&] { return file.exists(); }, 10000) || !file.open(QIODevice::ReadOnly)) {
        if (error) *error = "it did not end";
        return std::nullopt;
    }
    const QString status = QString::fromUtf8(file.readLine()).trimmed();
    const QString output = QString::fromUtf8(file.readAll()).trimmed();
    if (status == QStringLiteral("0")) return output;
    if (error) *error = "exit status " + status;
    return std::nullopt;
}
inline const char* const xdotool_program = ORLUMEN_XDOTOOL;
inline const char* const ibus_program = ORLUMEN_IBUS;
#else
inline std::optional<QString> run(const char* tool, const QStringList& arguments,
                                  QString* error = nullptr) {
    QProcess p;
    p.start(QString::fromLocal8Bit(tool), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = QString::fromLocal8Bit(p.readAllStandardError());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
inline const char* const xdotool_program = "xdotool";
inline const char* const ibus_program = "ibus";
#endif

// Sends keys or pointer actions through the X server; fails the test if xdotool cannot.
inline bool xdotool(const QStringList& arguments) {
    QString error;
    if (run(xdotool_program, arguments, &error)) return true;
    qWarning("xdotool %s failed: %s", qPrintable(arguments.join(' ')), qPrintable(error));
    return false;
}

// Runs ibus's command line and gives what it printed, or nothing where it failed.
inline std::optional<QString> ibus(const QStringList& arguments) {
    return run(ibus_program, arguments);
}

// The Hangul engine keeps its input mode from one window to the next; choosing it afresh starts
// it in Latin mode, so that the Hangul key always switches to Hangul.
inline bool fresh_hangul_engine() {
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

inline bool click(QWidget* widget) {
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

// What reached a control from the keyboard, for the message when a choice is not made: the keys'
// text and the input method's preedit and commit strings.
struct typing_watch : QObject {
    explicit typing_watch(QObject* control) { control->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            arrived << "key \"" + static_cast<QKeyEvent*>(event)->text() + '"';
        if (event->type() == QEvent::InputMethod) {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            arrived << "preedit \"" + im->preeditString() + "\" commit \"" + im->commitString() +
                           '"';
        }
        return false;
    }
    QStringList arrived;
};

// Switches the focused control's input method to Hangul and types the keys of the two-set
// layout, until the field shows what was committed with what is still composed after it. Keys
// that reach the window before ibus has taken up its input context come through as Latin
// letters: that is the machine being slow, not the program, so it is tried again.
inline bool compose_in(QLineEdit* field, const preedit_watch& watch, const QString& keys,
                       const QString& committed, const QString& composing) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!fresh_hangul_engine()) return false;
        field->clear();
        if (!xdotool({"key", "Hangul"}) || !xdotool({"type", "--delay", "50", keys})) return false;
        if (QTest::qWaitFor(
                [&] { return field->text() == committed && watch.preedit == composing; }, 10000))
            return true;
        qWarning("attempt %d: text \"%s\", composing \"%s\"", attempt,
                 qUtf8Printable(field->text()), qUtf8Printable(watch.preedit));
    }
    return false;
}

}  // namespace ibus_typing
