#include "app/wiring.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "actions/account_menu.h"
#include "app/handlers.h"
#include "app/main_window.h"

void wire_handlers(main_window& w) {
    main_window* const at = &w;
    QObject::connect(w.search_entry, &QLineEdit::returnPressed, [at] { btn_event(*at); });
    QObject::connect(w.btn_search, &QPushButton::clicked, [at] { btn_event(*at); });

    // Only a change of selection runs the account lookup; the tables' own clear and fill do not
    // count as one.
    QObject::connect(w.treeview->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [at] { clicked_aid(*at); });

    QObject::connect(w.entry_aid, &QLineEdit::returnPressed, [at] { btn_aid_act(*at); });
    QObject::connect(w.btn_aid, &QPushButton::clicked, [at] { btn_aid_act(*at); });

    w.treeview1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w.treeview1, &QWidget::customContextMenuRequested, [at](const QPoint& pos) {
        r_click(*at, pos, at->treeview1->viewport()->mapToGlobal(pos));
    });
}
