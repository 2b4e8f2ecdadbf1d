#include <QApplication>
#include <QMainWindow>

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
    net::warm_up(w->lookup_settings.options);
    return QApplication::exec();
}
