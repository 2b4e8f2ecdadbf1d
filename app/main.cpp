#include <QApplication>
#include <QMainWindow>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<main_window> w = build_main_window();
    w->window->show();
    return QApplication::exec();
}
