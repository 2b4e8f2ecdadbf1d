"""Works the program's window as a screen reader does, through AT-SPI with pyatspi (the library
that Orca speaks through): finds the controls by role and accessible name, types and presses
through AT-SPI's interfaces, reads both tables cell by cell and the status line, and hears each
status message through its change event. Prints what it checked; exits non-zero on the first
thing that differs. Run by screen_reader_test, which shows the window."""

import subprocess
import sys
import time

import pyatspi
from atspi_window import Unmet, descendants, find, pump_until, the_window


class Mismatch(Unmet):
    pass


def check(what, seen, expected):
    if seen != expected:
        raise Mismatch(f"{what}: saw {seen!r}, expected {expected!r}")
    print(f"ok: {what}: {seen!r}")


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def table_rows(table):
    cells = table.queryTable()
    return [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)]
            for r in range(cells.nRows)]


def headings(table):
    cells = table.queryTable()
    return [cells.getColumnHeader(c).name for c in range(cells.nColumns)]


def named_by_headings(table, rows):
    """What each cell of these rows is named: its column's heading, a space and its text, so that
    a screen reader reading a row cell by cell says each value with its heading."""
    names = headings(table)
    return [[f"{heading} {text}" for heading, text in zip(names, row)] for row in rows]


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def main():
    window = the_window()[1]
    status_line = next(n for n in descendants(window) if n.getRole() == pyatspi.ROLE_STATUS_BAR)

    heard = []  # each status message, as its change event gave it

    def on_name_change(event):
        if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change,
                                           "object:property-change:accessible-name")
    # The toolkit hears of the new listener over the bus, and sends only events listened for;
    # a second is ample for that to arrive.
    settled = time.monotonic() + 1
    pump_until(lambda: time.monotonic() > settled, "the listener to be known")

    def hear(message):
        pump_until(lambda: message in heard, f"the status line to say {message!r}")
        check("the message heard", heard[-1], message)
        check("the status line's name", status_line.name, message)
        heard.clear()

    combo = next(n for n in descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX)
    check("the drop-down's label", labels_of(combo), ["서버"])
    check("the drop-down's name", combo.name, "서버")
    check("the drop-down's value", combo.queryText().getText(0, -1), "모르반")
    name_field = find(window, pyatspi.ROLE_TEXT, "캐릭터 이름")
    search = find(window, pyatspi.ROLE_PUSH_BUTTON, "캐릭터 검색")
    results = find(window, pyatspi.ROLE_TREE, "캐릭터 검색 결과")
    account_field = find(window, pyatspi.ROLE_TEXT, "계정 ID")
    find(window, pyatspi.ROLE_PUSH_BUTTON, "계정 검색")
    accounts = find(window, pyatspi.ROLE_TREE, "계정의 캐릭터 목록")

    # A name with no match, twice (each outcome is heard, the same one too), then one with a
    # match, typed and searched through AT-SPI.
    name_field.queryEditableText().setTextContents("없는이름")
    for _ in range(2):
        press(search)
        hear("캐릭터 검색: 일치하는 캐릭터가 없습니다.")
    check("results after no match", table_rows(results), [])

    name_field.queryEditableText().setTextContents("바람결")
    press(search)
    hear("캐릭터 검색: 캐릭터 1명을 찾았습니다.")
    check("the results' headings", headings(results),
          ["순번", "캐릭명", "직업", "Base Lv.", "Job Lv.", "길드명", "접속여부"])
    check("the results", table_rows(results),
          named_by_headings(results, [["1", "바람결", "하이 프리스트", "99", "62", "은빛날개", "접속중"]]))

    # Choosing the row through the table interface lists its account.
    results.queryTable().addRowSelection(0)
    hear("계정 조회: 캐릭터 6명을 찾았습니다.")
    check("the account ID field", account_field.queryText().getText(0, -1), "windmill")
    check("the account table's headings", headings(accounts), ["순번", "캐릭명", "C-Code", "계정 ID"])
    rows = table_rows(accounts)
    check("the account's rows", len(rows), 6)
    check("the account's second row", [rows[1]],
          named_by_headings(accounts, [["2", "바람결", "813-336", "windmill"]]))
    check("every row's account ID", {row[3] for row in rows}, {"계정 ID windmill"})

    # The popup menu, opened by a right click on a row, and an entry pressed through AT-SPI:
    # the menu closes as a click closes it, so the next right click opens it again at once. A
    # popup is no child of the application's; a reader learns of it by its showing.
    menus = []  # each popup menu, as it shows (True) or hides (False)

    def on_showing(event):
        if event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            menus.append((event.source, bool(event.detail1)))

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    settled = time.monotonic() + 1
    pump_until(lambda: time.monotonic() > settled, "the showing listener to be known")
    for row in (1, 0):
        menus.clear()
        cell = accounts.queryTable().getAccessibleAt(row, 1).queryComponent()
        x, y, width, height = cell.getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "3"], check=True)
        pump_until(lambda: any(shown for _, shown in menus), f"the menu to open on row {row}")
        menu = next(m for m, shown in menus if shown)
        press(find(menu, pyatspi.ROLE_MENU_ITEM, "  C-Code 복사"))
        pump_until(lambda: not menu.getState().contains(pyatspi.STATE_SHOWING),
                   f"the menu of row {row} to close after its entry was pressed")
        print(f"ok: the menu of row {row} closed after its entry was pressed")

if __name__ == "__main__":
    try:
        main()
    except Unmet as mismatch:
        print(f"FAIL: {mismatch}", file=sys.stderr)
        sys.exit(1)
