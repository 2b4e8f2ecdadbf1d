#include <QApplication>
#include <QMainWindow>

#include "program/composition.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Lets the desktop tie the window to its menu entry and take the icon from there.
    QGuiApplication::setDesktopFileName(QStringLiteral("orlumen-search"));
    const std::unique_ptr<main_window> w = compose_main_window();
    w->window->show();
    return QApplication::exec();
}
