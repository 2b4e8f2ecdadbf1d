#pragma once

#include <QModelIndex>
#include <QString>

struct main_window;
class QTreeWidget;

// What the user sees and chooses in the window, taken before the window handles what the window
// system sent during a run and put back after it: whatever way in acted meanwhile (an action of a
// screen reader's, a call that nothing else refuses), nothing of it stays. The run's own writes
// happen between those turns, so they stay.
struct window_still {
    struct table_choice {
        int selected_row = -1;
        QPersistentModelIndex current;
    };
    int server = -1;
    bool server_list_open = false;
    QString name;
    QString account_id;
    table_choice results;
    table_choice accounts;
};

window_still window_as_it_is(const main_window& w);

// Puts back what differs, without telling the handlers of it.
void put_back(main_window& w, const window_still& still);
