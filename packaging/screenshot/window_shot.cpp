// Takes the README's picture of the window: a search for a name and the account of one result,
// against a stand-in site, saved as a PNG. Usage: orlumen-window-shot SITE_URL OUT.png

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "app/handlers/handlers.h"
#include "program/composition.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orlumen-window-shot SITE_URL OUT.png\n");
        return 2;
    }
    lookup::site_settings site;
    site.community_base_url = site.shop_endpoint_url = argv[1];
    const std::unique_ptr<main_window> w = compose_main_window(site);
    w->window->show();
    if (!QTest::qWaitForWindowExposed(w->window.get())) return 1;

    w->search_entry->setText(QStringLiteral("바람"));
    btn_event(*w);
    if (w->treeview->topLevelItemCount() < 2) return 1;
    // Choosing a row lists its account, as a click would.
    w->treeview->setCurrentItem(w->treeview->topLevelItem(1));
    if (w->treeview1->topLevelItemCount() == 0) return 1;

    QTest::qWait(200);  // let the window finish painting
    if (!w->window->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
    return 0;
}
