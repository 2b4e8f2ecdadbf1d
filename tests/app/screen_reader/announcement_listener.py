"""Listens on the accessibility bus for announcement events, as Orca 48 does, and prints each
one's politeness (1 polite, 2 assertive) and message on a line of its own; prints "listening"
once it has asked for them."""

import pyatspi


def heard(event):
    print(f"heard: {event.detail1} {event.any_data}", flush=True)


pyatspi.Registry.registerEventListener(heard, "object:announcement")
print("listening", flush=True)
pyatspi.Registry.start()
