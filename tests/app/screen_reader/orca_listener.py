"""Works the program's window by keyboard, as a blind user does, and listens to what Orca says:
presses keys with xdotool and, after each, waits until Orca's debug log (ORLUMEN_ORCA_LOG) has
spoken what is expected. Prints what was heard at each step; exits non-zero at the first step
whose speech does not come. Run by orca_speech_test, which shows the window, under
run_under_orca.sh, which starts Orca. With the argument "shift-tab-first" it only tries a window
whose first key is Shift+Tab."""

import os
import re
import subprocess
import sys
import time

TITLE = "Orlumen 캐릭터 검색기 by Brenko (ver.200927)"
WAIT = 40  # seconds for each step's speech: generous, for a loaded machine
LOG = os.environ["ORLUMEN_ORCA_LOG"]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'[ {]")
# The Orca versions heard: 43 (Debian 12) and 48 (Debian 13). Orca 48 names a button "button"
# where Orca 43 says "push button".
ORCA_MAJOR = int(re.search(r"(\d+)\.", subprocess.run(["orca", "--version"], check=True,
                                                      capture_output=True, text=True).stdout)[1])
PUSH_BUTTON = "push button" if ORCA_MAJOR < 48 else "button"


class Unheard(Exception):
    pass


def spoken_since(offset):
    with open(LOG, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    return SPOKEN.findall(text)


def log_end():
    return os.path.getsize(LOG)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)


KEYED = set()  # the letters given a key of their own so far


def give_keys(text):
    """xdotool types a letter that the keymap lacks by mapping it to a spare key for the moment of
    the press; on a loaded machine the window may read the keymap after it has been put back, and
    the letter is lost ("바" typed for "바람"). So each letter typed is given a spare key for good
    first, which xdotool then presses as it is."""
    letters = [c for c in dict.fromkeys(text) if not c.isascii() and c not in KEYED]
    if not letters:
        return
    keymap = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    spare = [int(line.split()[1]) for line in keymap if line.rstrip().endswith("=")]
    if len(spare) < len(letters):
        raise Unheard(f"no spare keys for {letters}: {len(spare)} left")
    for letter, code in zip(letters, spare):
        subprocess.run(["xmodmap", "-e", f"keycode {code} = U{ord(letter):04X}"], check=True)
        KEYED.add(letter)


def step(what, keys, *expected, absent=(), once=()):
    """Presses the keys (xdotool key names, "type:TEXT", or "focus:WINDOW" to give a window the
    keyboard), then waits until every expected text has been spoken, in that order; none of the
    absent ones may be an utterance of its own, and each of the once ones is said only once."""
    start = log_end()
    for key in keys:
        if key.startswith("focus:"):
            xdotool("windowfocus", "--sync", key[len("focus:"):])
        elif key.startswith("type:"):
            give_keys(key[len("type:"):])
            xdotool("type", "--delay", "120", key[len("type:"):])
        else:
            xdotool("key", key)
    deadline = time.monotonic() + WAIT
    while True:
        heard = spoken_since(start)
        if heard_in_order(heard, expected):
            break
        if time.monotonic() > deadline:
            raise Unheard(f"{what}: waited {WAIT} s for {list(expected)}; Orca said {heard}")
        time.sleep(0.1)
    for text in absent:
        if any(text == utterance.strip(" .") for utterance in heard):
            raise Unheard(f"{what}: Orca said {text!r}: {heard}")
    for text in once:
        if said_times(heard, text) != 1:
            raise Unheard(f"{what}: Orca said {text!r} {said_times(heard, text)} times: {heard}")
    print(f"ok: {what}: {heard}", flush=True)
    return heard


def heard_in_order(heard, expected):
    """Whether the expected texts were spoken in this order, each after the one before it, in the
    same utterance or a later one (Orca 43 says "서버 combo box." "모르반." where Orca 48 says
    "서버 combo box 모르반.")."""
    at, offset = 0, 0
    for text in expected:
        while at < len(heard) and text not in heard[at][offset:]:
            at, offset = at + 1, 0
        if at == len(heard):
            return False
        offset = heard[at].index(text, offset) + len(text)
    return True


def said_times(heard, text):
    return sum(utterance.count(text) for utterance in heard)


def take_the_keyboard():
    # No window manager runs: the window is given the keyboard directly, as a click would.
    title = "^" + re.sub(r"([().])", r"\\\1", TITLE) + "$"  # xdotool takes a regular expression
    window = subprocess.run(["xdotool", "search", "--sync", "--name", title],
                            check=True, capture_output=True, text=True).stdout.split()[-1]
    step("the window takes the keyboard", [f"focus:{window}"], f"{TITLE} frame")


def shift_tab_first():
    """The first key moves the focus backwards, from the window to the last control."""
    take_the_keyboard()
    step("Shift+Tab first: the account table", ["shift+Tab"], "계정의 캐릭터 목록 tree", "행 없음",
         once=["계정의 캐릭터 목록"])
    step("Tab round to the drop-down", ["Tab"], "서버 combo box", "모르반", once=["서버", "모르반"])


def main():
    take_the_keyboard()

    step("Tab to the drop-down", ["Tab"], "서버 combo box", "모르반", once=["서버", "모르반"])
    step("Down changes the server", ["Down"], "테사룬드")
    step("Up changes it back", ["Up"], "모르반")
    step("Tab to the empty name field", ["Tab"], "캐릭터 이름 text")

    # An outcome is heard wherever the focus is, and the same outcome again as news of another
    # search.
    step("a search with no match", ["type:없는이름", "Return"],
         "캐릭터 검색: 일치하는 캐릭터가 없습니다.")
    step("the same search again", ["Return"], "캐릭터 검색: 일치하는 캐릭터가 없습니다.")

    step("a search that finds 23", ["ctrl+a", "type:바람", "Return"],
         "캐릭터 검색: 캐릭터 23명을 찾았습니다.")
    step("Tab to the search button", ["Tab"], f"캐릭터 검색 {PUSH_BUTTON}")
    step("back into the field, read whole", ["shift+Tab"], "캐릭터 이름 text", "바람 selected",
         absent=["바 selected"])

    step("Tab to the search button again", ["Tab"], f"캐릭터 검색 {PUSH_BUTTON}")
    step("Tab into the results", ["Tab"], "캐릭터 검색 결과 tree", "23개 행, 선택한 행 없음",
         once=["캐릭터 검색 결과"])
    # The row is read as it is chosen; its account is looked up after, and then told.
    step("the first Down chooses row 1, read with its headings, then its account", ["Down"],
         "순번 1", "캐릭명 바람개비", "직업 위저드", "Base Lv. 87", "Job Lv. 45", "접속여부 접속중",
         "계정 조회: 캐릭터 6명을 찾았습니다.")
    # Row 2's account is looked up too; its outcome is waited for here, so that a late one is not
    # taken for the account button's below.
    step("Down chooses row 2", ["Down"], "순번 2", "캐릭명 바람결", "직업 하이 프리스트",
         "Base Lv. 99", "Job Lv. 62", "길드명 은빛날개", "계정 조회: 캐릭터 6명을 찾았습니다.")

    step("Tab to the account ID field", ["Tab"], "계정 ID text", "windmill selected")
    step("Tab to the account button", ["Tab"], f"계정 검색 {PUSH_BUTTON}")
    step("the account button lists the account", ["space"], "space",
         "계정 조회: 캐릭터 6명을 찾았습니다.")
    step("Tab into the account table", ["Tab"], "계정의 캐릭터 목록 tree",
         "6개 행, 선택한 행 없음", once=["계정의 캐릭터 목록"])
    step("the first Down chooses its row 1", ["Down"], "순번 1", "캐릭명 바람개비",
         "C-Code 813-338", "계정 ID windmill")
    step("Shift+Tab to the account button", ["shift+Tab"], f"계정 검색 {PUSH_BUTTON}")
    step("Shift+Tab to the account ID field", ["shift+Tab"], "계정 ID text")
    # Orca 48 says a table's focused row alone, without the table.
    step("back to the results: the selected row is said", ["shift+Tab"],
         *(["캐릭터 검색 결과 tree"] if ORCA_MAJOR < 48 else []), "캐릭명 바람결")


if __name__ == "__main__":
    try:
        shift_tab_first() if sys.argv[1:] == ["shift-tab-first"] else main()
    except (Unheard, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)
