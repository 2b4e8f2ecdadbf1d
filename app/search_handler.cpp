#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include "app/chosen_server.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "app/result_tables.h"
#include "app/run_lookup.h"
#include "app/utf8_text.h"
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
    run_lookup(run, lookup_kind::character_search, [&] {
        tables::clear(w.treeview);
        const lookup::server_entry& server = chosen_server(w);
        const std::string search_char = to_utf8(w.search_entry->text());
        const lookup::search_result rows = lookup::search_characters(run.site, server, search_char);
        tables::fill(w.treeview, rows, cells);
        tell_outcome(run, success_status(lookup_kind::character_search, rows.size()));
    });
}
