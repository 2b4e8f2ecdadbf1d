#include <QApplication>
#include <QMainWindow>
#include <exception>

#include "net/warm_up.h"
#include "program/composition.h"
#include "program/first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Lets the desktop tie the window to its menu entry and take the icon from there.
    QGuiApplication::setDesktopFileName(QStringLiteral("orlumen-search"));
    const std::unique_ptr<main_window> w = compose_main_window();
    show_painted(*w->window);
    // The libraries' one-time set-up, paid while the window is already on screen and before it
    // takes input, so that the first lookup costs what later ones do.
    // One that fails (a libxml2 other than the one built against) fails each lookup again, which
    // then tells why on the status line; the window opens all the same.
    try {
        net::warm_up(w->lookup_settings.options);
    } catch (const std::exception&) {
    }
    return QApplication::exec();
}
