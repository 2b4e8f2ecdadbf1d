#pragma once

#include <QComboBox>

#include "app/utf8_text.h"
#include "app/window/main_window.h"
#include "lookup/server_table.h"

// The server that the drop-down shows now; a handler reads it once, before its first request.
inline const lookup::server_entry& chosen_server(const main_window& w) {
    return lookup::entry_for_label(to_utf8(w.server_combo->currentText()));
}
