#include <QComboBox>
#include <QStatusBar>
#include <QTreeWidget>

#include "app/field_text.h"
#include "app/handler_guard.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "app/result_tables.h"
#include "lookup/account_lookup.h"

namespace {

const lookup::server_entry& chosen_server(const main_window& w) {
    return lookup::entry_for_label(w.server_combo->currentText().toStdString());
}

QStringList cells(const lookup::account_row& row) {
    return {QString::fromStdString(row.account_c_name), QString::fromStdString(row.account_c_code),
            QString::fromStdString(row.account_aid)};
}

}  // namespace

void clicked_aid(main_window& w) {
    const std::optional<QString> selected_name = selected_cell(w.treeview, 1);
    if (!selected_name) return;
    const bool found = run_lookup(w.status_line, lookup_kind::account_of_character, [&] {
        const std::string selected_aid =
            lookup::account_of_character(chosen_server(w), selected_name->toStdString(),
                                         w.site.shop_endpoint_url, lookup::web_fetcher(w.site));
        w.entry_aid->setText(QString::fromStdString(selected_aid));
    });
    if (found) btn_aid_act(w);
}

void btn_aid_act(main_window& w) {
    run_lookup(w.status_line, lookup_kind::account_listing, [&] {
        clear(w.treeview1);
        const std::string aid = field_text(w.entry_aid);
        const lookup::account_result rows = lookup::characters_of_account(
            chosen_server(w), aid, w.site.shop_endpoint_url, lookup::web_fetcher(w.site));
        fill(w.treeview1, rows, cells);
        w.status_line->showMessage(success_status(lookup_kind::account_listing, rows.size()));
    });
}
