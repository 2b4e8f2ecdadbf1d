"""What the AT-SPI clients of the window tests share: waiting on the accessibility bus's events,
walking the tree of accessible objects, and finding the window and its controls by role and
name. Every failure is an Unmet, which each client reports in its own way."""

import time

import pyatspi
from gi.repository import GLib

TITLE = "Orlumen 캐릭터 검색기 by Brenko (ver.200927)"
WAIT = 30  # seconds: generous, for a slow machine


class Unmet(Exception):
    pass


def pump_until(done, what, wait=WAIT):
    """Runs the AT-SPI events' main loop until done() holds, or fails after `wait` seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + wait
    while not done():
        if time.monotonic() > deadline:
            raise Unmet(f"waited {wait} s for {what}")
        while context.iteration(False):
            pass
        time.sleep(0.05)


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    raise Unmet(f"no {role} named {name!r} in {root.name!r}")


def the_window():
    """The window's application and frame, once they are on the bus."""
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [(app, frame) for app in desktop if app is not None for frame in app
                    if frame is not None and frame.name == TITLE]
        return bool(found)

    pump_until(look, "the window on the accessibility bus")
    return found[0]
