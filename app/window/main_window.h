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
    QMenu* account_menu = nullptr;      // the account table's popup menu, built beside the window
    lookup::site_settings lookup_settings;  // where the lookups go and how they reach it
};

inline constexpr const char* window_title = "Orlumen 캐릭터 검색기 by Brenko (ver.200927)";

// Builds the window with its four bands and the status line: widgets only, with no menu, handler
// or lookup context attached yet. The window is not shown.
std::unique_ptr<main_window> build_main_window();
