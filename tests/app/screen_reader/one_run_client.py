"""Tries every way into the program's window that AT-SPI gives a screen reader while one lookup
runs, and times each call: presses through the Action interface, text set through EditableText,
rows chosen through Selection (where a table offers it), Table and a cell's own action, the
drop-down's list opened and another server chosen in it, and the account menu's entry pressed
through the object kept from an earlier opening of the menu.

Run by one_run_test, which shows the window against a stand-in site whose page the run waits on
is held back until this client prints "let go". The last line printed is "result " and a JSON
object: each call with how long it took, and the status line's accessible name at the end. The
checks of what the window did are the test's; this exits non-zero only where it could not do
what it was asked (a control not found, a wait that never ended).

Usage: one_run_client.py every_way_in FIRST_NAME OTHER_NAME OTHER_ACCOUNT
       one_run_client.py escape FIRST_NAME
       one_run_client.py choose_result ROW"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi
from gi.repository import Atspi

from atspi_window import Unmet, descendants, find, pump_until, the_window

SEARCHING = "캐릭터 검색 중…"
MENU_ENTRY = "캐릭명으로 검색"
KEY_MENU, KEY_ESCAPE = 0xFF67, 0xFF1B  # X keysyms

# A call held until the run ends waits for the whole hold; it must not end as a bus error first.
Atspi.set_timeout(60000, 60000)


class Trouble(Unmet):
    pass


def pause(seconds):
    until = time.monotonic() + seconds
    pump_until(lambda: time.monotonic() > until, f"{seconds} s to pass", seconds + 5)


calls = []  # each call timed: what it was, how long it took, the error it raised if any
list_shown = []  # the calls after which the drop-down's list was shown


def timed(what, call):
    """Makes one call into the window and notes how long it took to come back."""
    start = time.monotonic()
    entry = {"what": what}
    try:
        answer = call()
        if answer is not None:
            entry["answer"] = repr(answer)
    except Exception as error:  # a refusal may come as an error; the time is what counts here
        entry["error"] = str(error).splitlines()[0][:120]
    entry["ms"] = round((time.monotonic() - start) * 1000, 1)
    calls.append(entry)
    print(f"{what}: {entry['ms']} ms", flush=True)


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    return node.queryAction().doAction(action_names(node).index(name))


def press(node):
    return do_action(node, "Press")


def set_text(field, text):
    return field.queryEditableText().setTextContents(text)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def cell_index(table, row, column):
    """The cell's index among the table's children (a tree's headings come before its cells)."""
    return table.queryTable().getIndexAt(row, column)


def choose_ways(what, table, row):
    """Every way AT-SPI offers to choose a row: as a list of (what, call)."""
    ways = []
    if "Selection" not in pyatspi.listInterfaces(table):
        print(f"{what}: no Selection interface on this table; chosen through its Table interface instead", flush=True)
    else:
        ways.append((f"{what}: Selection.selectChild (row {row})",
                     lambda: table.querySelection().selectChild(cell_index(table, row, 1))))
    ways.append((f"{what}: Table.addRowSelection (row {row})",
                 lambda: table.queryTable().addRowSelection(row)))
    return ways


def cell_ways(what, table, row, column=1):
    """A cell's own actions (Qt's cells toggle their selection), where the table has that row."""
    cells = table.queryTable()
    if row >= cells.nRows:
        return []
    cell = cells.getAccessibleAt(row, column)
    if cell is None or "Action" not in pyatspi.listInterfaces(cell):
        return []
    return [(f"{what}: the cell's {name!r} action (row {row})",
             lambda name=name: do_action(cell, name)) for name in action_names(cell)]


def status_of(window):
    return next(n for n in descendants(window) if n.getRole() == pyatspi.ROLE_STATUS_BAR)


def report(status_line):
    print("result " + json.dumps({"calls": calls, "list_shown": list_shown,
                                  "status": status_line.name}, ensure_ascii=False), flush=True)


def the_menu_entry():
    """Opens the account menu with the menu key (the account table has the focus), keeps its
    "search by name" entry and closes the menu again with Escape. A popup menu is no child of the
    application on the bus; it is found, as a screen reader finds it, by its showing event."""
    menus = []

    def on_showing(event):
        if event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            menus.append((event.source, bool(event.detail1)))

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    # The toolkit hears of the new listener over the bus, and sends only events listened for;
    # a second is ample for that to arrive.
    pause(1)
    key(KEY_MENU)
    pump_until(lambda: any(shown for _, shown in menus), "the account menu to open")
    menu = next(menu for menu, shown in menus if shown)
    entry = next((n for n in menu if n is not None and n.name.strip() == MENU_ENTRY), None)
    if entry is None:
        raise Trouble(f"no entry {MENU_ENTRY!r} in the menu: {[n.name for n in menu]}")
    key(KEY_ESCAPE)
    pump_until(lambda: menus[-1] == (menu, False), "the account menu to close")
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    print(f"kept the menu entry {entry.name!r}, its actions {action_names(entry)}", flush=True)
    return entry


def every_way_in(first_name, other_name, other_account):
    _, window = the_window()
    status_line = status_of(window)
    name_field = find(window, pyatspi.ROLE_TEXT, "캐릭터 이름")
    search = find(window, pyatspi.ROLE_PUSH_BUTTON, "캐릭터 검색")
    results = find(window, pyatspi.ROLE_TREE, "캐릭터 검색 결과")
    account_field = find(window, pyatspi.ROLE_TEXT, "계정 ID")
    account_search = find(window, pyatspi.ROLE_PUSH_BUTTON, "계정 검색")
    accounts = find(window, pyatspi.ROLE_TREE, "계정의 캐릭터 목록")
    combo = next(n for n in descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX)
    menu_entry = the_menu_entry()
    print(f"the drop-down's actions {action_names(combo)}", flush=True)
    servers = next(n for n in descendants(combo) if n.getRole() == pyatspi.ROLE_LIST)

    set_text(name_field, first_name)
    press(search)
    pump_until(lambda: status_line.name == SEARCHING, "the search to begin")

    ways = [
        ("name field: EditableText.setTextContents", lambda: set_text(name_field, other_name)),
        ("search button: Action Press, another name set", lambda: press(search)),
        ("account search button: Action Press", lambda: press(account_search)),
        ("account ID field: EditableText.setTextContents",
         lambda: set_text(account_field, other_account)),
        ("account menu's search by name, the menu closed: Action Press",
         lambda: press(menu_entry)),
    ]
    # The results table is empty while its search runs; a choice there is tried all the same.
    ways += choose_ways("results table", results, 0)
    ways += choose_ways("account table", accounts, 3)
    ways += cell_ways("account table", accounts, 4)
    ways += [(f"drop-down: Action {name!r}", lambda name=name: do_action(combo, name))
             for name in action_names(combo)]
    # Another server, chosen in the drop-down's list as in a table.
    ways += [("drop-down's list: Table.addRowSelection (row 1)",
              lambda: servers.queryTable().addRowSelection(1))]
    ways += cell_ways("drop-down's list", servers, 2, 0)
    for what, call in ways:
        timed(what, call)
        if servers.getState().contains(pyatspi.STATE_SHOWING):
            list_shown.append(what)

    print("let go", flush=True)
    pump_until(lambda: status_line.name != SEARCHING, "the search's outcome")
    pause(1)  # for anything deferred to show itself
    report(status_line)


def escape(first_name):
    _, window = the_window()
    status_line = status_of(window)
    name_field = find(window, pyatspi.ROLE_TEXT, "캐릭터 이름")
    search = find(window, pyatspi.ROLE_PUSH_BUTTON, "캐릭터 검색")

    set_text(name_field, first_name)
    press(search)
    pump_until(lambda: status_line.name == SEARCHING, "the search to begin")
    timed("search button: Action Press during the search", lambda: press(search))
    key(KEY_ESCAPE)
    pump_until(lambda: status_line.name != SEARCHING, "the search's outcome")
    print("let go", flush=True)
    pause(1)  # for anything deferred to show itself
    report(status_line)


def choose_result(row):
    _, window = the_window()
    status_line = status_of(window)
    results = find(window, pyatspi.ROLE_TREE, "캐릭터 검색 결과")
    what, call = choose_ways("results table", results, row)[0]
    timed(what, call)
    # The lookup it started is still waiting on the held shop: that is for the test to see.
    print(f"the status line after the call: {status_line.name!r}", flush=True)
    print("let go", flush=True)
    pump_until(lambda: status_line.name.startswith("계정 조회:") or "실패" in status_line.name,
               "the account listing's outcome")
    report(status_line)


def main():
    cases = {"every_way_in": every_way_in, "escape": escape,
             "choose_result": lambda row: choose_result(int(row))}
    cases[sys.argv[1]](*sys.argv[2:])


if __name__ == "__main__":
    try:
        main()
    except Unmet as trouble:
        print(f"FAIL: {trouble}", file=sys.stderr)
        print("result " + json.dumps({"calls": calls, "list_shown": list_shown},
                                     ensure_ascii=False), flush=True)
        sys.exit(1)
