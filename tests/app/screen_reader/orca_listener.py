"""Works the program's window by keyboard, as a blind user does, and listens to what Orca says:
presses keys with xdotool and, after each, waits until Orca's debug log (ORLUMEN_ORCA_LOG) has
spoken what is expected. Prints what was heard at each step; exits non-zero at the first step
whose speech does not come. Run by orca_speech_test, which shows the window, under
run_under_orca.sh, which starts Orca."""

import os
import re
import subprocess
import sys
import time

TITLE = "Orlumen 캐릭터 검색기 by Brenko (ver.200927)"
WAIT = 40  # seconds for each step's speech: generous, for a loaded machine
LOG = os.environ["ORLUMEN_ORCA_LOG"]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'[ {]")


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


def step(what, keys, *expected, absent=()):
    """Presses the keys (xdotool key names, "type:TEXT", or "focus:WINDOW" to give a window the
    keyboard), then waits until every expected text has been spoken, each as part of one
    utterance, in that order; none of the absent ones may be an utterance of its own."""
    start = log_end()
    for key in keys:
        if key.startswith("focus:"):
            xdotool("windowfocus", "--sync", key[len("focus:"):])
        elif key.startswith("type:"):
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
    print(f"ok: {what}: {heard}", flush=True)
    return heard


def heard_in_order(heard, expected):
    at = 0
    for text in expected:
        while at < len(heard) and text not in heard[at]:
            at += 1
        if at == len(heard):
            return False
        at += 1
    return True


def main():
    # No window manager runs: the window is given the keyboard directly, as a click would.
    title = "^" + re.sub(r"([().])", r"\\\1", TITLE) + "$"  # xdotool takes a regular expression
    window = subprocess.run(["xdotool", "search", "--sync", "--name", title],
                            check=True, capture_output=True, text=True).stdout.split()[-1]
    step("the window takes the keyboard", [f"focus:{window}"], f"{TITLE} frame")

    step("Tab to the drop-down", ["Tab"], "서버 combo box", "모르반")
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
    step("Tab to the search button", ["Tab"], "캐릭터 검색 push button")
    step("back into the field, read whole", ["shift+Tab"], "캐릭터 이름 text", "바람 selected",
         absent=["바 selected"])

    step("Tab to the search button again", ["Tab"], "캐릭터 검색 push button")
    step("Tab into the results", ["Tab"], "캐릭터 검색 결과 tree", "23개 행, 선택한 행 없음")
    # The row is read as it is chosen; its account is looked up after, and then told.
    step("the first Down chooses row 1, read with its headings, then its account", ["Down"],
         "순번 1", "캐릭명 바람개비", "직업 위저드", "Base Lv. 87", "Job Lv. 45", "접속여부 접속중",
         "계정 조회: 캐릭터 6명을 찾았습니다.")
    step("Down chooses row 2", ["Down"], "순번 2", "캐릭명 바람결", "직업 하이 프리스트",
         "Base Lv. 99", "Job Lv. 62", "길드명 은빛날개")

    step("Tab to the account ID field", ["Tab"], "계정 ID text", "windmill selected")
    step("Tab to the account button", ["Tab"], "계정 검색 push button")
    step("the account button lists the account", ["space"], "계정 조회: 캐릭터 6명을 찾았습니다.")
    step("Tab into the account table", ["Tab"], "계정의 캐릭터 목록 tree",
         "6개 행, 선택한 행 없음")
    step("the first Down chooses its row 1", ["Down"], "순번 1", "캐릭명 바람개비",
         "C-Code 813-338", "계정 ID windmill")
    step("Shift+Tab to the account button", ["shift+Tab"], "계정 검색 push button")
    step("Shift+Tab to the account ID field", ["shift+Tab"], "계정 ID text")
    step("back to the results: the selected row is said", ["shift+Tab"],
         "캐릭터 검색 결과 tree", "캐릭명 바람결")


if __name__ == "__main__":
    try:
        main()
    except (Unheard, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)
