#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include "app/handlers/chosen_server.h"
#include "app/handlers/handlers.h"
#include "app/run/lookup_in_run.h"
#include "app/utf8_text.h"
#include "app/window/main_window.h"
#include "app/window/tables.h"
#include "lookup/character_search.h"

namespace {

QStringList cells(const lookup::character_row& row) {
    return {from_utf8(row.name),   from_utf8(row.job),        from_utf8(row.base_lv),
            from_utf8(row.job_lv), from_utf8(row.guild_name), from_utf8(row.on_off)};
}

}  // namespace

void btn_event(main_window& w) {
    if (run_in_progress()) return;
    window_run run(w);
    run.site.guild_pages_read = [&w](std::size_t read, std::size_t needed) {
        if (needed > 0) show_progress(w.status_line, guild_pages_status(read, needed));
    };
    lookup_in_run(run, lookup_kind::character_search, [&] {
        tables::clear(w.treeview);
        const lookup::server_entry& server = chosen_server(w);
        const std::string search_char = to_utf8(w.search_entry->text());
        const lookup::search_result rows = lookup::search_characters(run.site, server, search_char);
        tables::fill(w.treeview, rows, cells);
        report_outcome(run, success_status(lookup_kind::character_search, rows.size()));
    });
}
