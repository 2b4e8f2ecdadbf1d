#pragma once

#include <memory>

#include "lookup/site.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTreeWidget;

// The one window and the controls that the handlers read and write. The window owns every
// widget; this struct only points at them, and owns the window.
struct main_window {
    std::unique_ptr<QMainWindow> window;
    QComboBox* server_combo = nullptr;
    QLineEdit* search_entry = nullptr;
    QPushButton* btn_search = nullptr;
    QScrollBar* scrollbar = nullptr;
    QTreeWidget* treeview = nullptr;
    QLabel* label_aid = nullptr;
    QLineEdit* entry_aid = nullptr;
    QPushButton* btn_aid = nullptr;
    QScrollBar* scrollbar1 = nullptr;
    QTreeWidget* treeview1 = nullptr;
    QStatusBar* status_line = nullptr;  // how the last lookup ended
    QMenu* account_menu = nullptr;      // the account table's popup menu
    lookup::site site;                  // where the lookups go
};

inline constexpr const char* window_title = "Orlumen 캐릭터 검색기 by Brenko (ver.200927)";

// Builds the window with its four bands and the status line, builds the popup menu and attaches
// every handler. The window is not shown yet.
std::unique_ptr<main_window> build_main_window(lookup::site where = lookup::default_site());
