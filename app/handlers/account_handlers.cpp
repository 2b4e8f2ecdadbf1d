#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include "app/handlers/chosen_server.h"
#include "app/handlers/handlers.h"
#include "app/run/lookup_in_run.h"
#include "app/utf8_text.h"
#include "app/window/main_window.h"
#include "app/window/tables.h"
#include "lookup/account_lookup.h"

namespace {

QStringList cells(const lookup::account_row& row) {
    return {from_utf8(row.account_c_name), from_utf8(row.account_c_code),
            from_utf8(row.account_aid)};
}

}  // namespace

void clicked_aid(main_window& w) {
    if (run_in_progress()) return;
    const std::optional<QString> selected_name =
        tables::selected_cell(w.treeview, tables::results_column::name);
    if (!selected_name) return;
    // Finding the account and listing it are one run, over by one deadline.
    window_run run(w);
    const bool found = lookup_in_run(run, lookup_kind::account_of_character, [&] {
        const std::string selected_aid =
            lookup::account_of_character(run.site, chosen_server(w), to_utf8(*selected_name));
        w.entry_aid->setText(from_utf8(selected_aid));
    });
    if (found) list_account(run);
}

void btn_aid_act(main_window& w) {
    if (run_in_progress()) return;
    window_run run(w);
    list_account(run);
}

void list_account(window_run& run) {
    main_window& w = run.w;
    lookup_in_run(run, lookup_kind::account_listing, [&] {
        tables::clear(w.treeview1);
        const lookup::server_entry& server = chosen_server(w);
        const std::string aid = to_utf8(w.entry_aid->text());
        const lookup::account_result rows = lookup::characters_of_account(run.site, server, aid);
        tables::fill(w.treeview1, rows, cells);
        report_outcome(run, success_status(lookup_kind::account_listing, rows.size()));
    });
}
