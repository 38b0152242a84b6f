#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks the running program through the boxes a screen reader user meets,
with the keyboard where the boxes take it: the Continue Career message, Save
Arena and Delete Arena of the Arenas window, and the Singles Match warning.
Buttons of the windows are focused through the accessibility tree and pressed
with Space; boxes are answered by typing and Return. Run by orca-check.sh."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "atspi"))
from read_boxes import application, children, descendants, wait_for, window  # noqa: E402

import pyatspi  # noqa: E402

PAUSE = float(os.environ.get("ORCA_CHECK_PAUSE", "1.5"))  # time for Orca to speak


def mark(text):
    # Orca's debug file shows these marks between what it spoke.
    print("=== " + text, flush=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)
    time.sleep(PAUSE)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    time.sleep(0.3)


def named_window(app, name):
    return wait_for("the window " + name,
                    lambda: next((w for w in children(app) if w is not None and w.name == name), None))


def focus_and_press(root, name):
    button = next((n for n in descendants(root)
                   if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name), None)
    if button is None:
        raise SystemExit("no button %r" % name)
    # The window first (there is no window manager to raise it), then the button.
    subprocess.run(["xdotool", "search", "--limit", "1", "--name", "^%s$" % re.escape(root.name),
                    "windowfocus", "--sync"], check=True)
    button.queryComponent().grabFocus()
    time.sleep(PAUSE)
    keys("space")


def wait_box(app):
    return wait_for("a box", lambda: window(app, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)))


def answer(app, text):
    wait_box(app)
    time.sleep(PAUSE)
    if text:
        type_text(text)
    keys("Return")


def main():
    app = wait_for("the program", application)
    main_window = wait_for("the main window", lambda: window(app))
    time.sleep(PAUSE)

    mark("Continue Career")
    focus_and_press(main_window, "Continue Career")
    answer(app, "")

    mark("Arenas")
    focus_and_press(main_window, "Arenas")
    arenas = named_window(app, "Arenas")
    mark("Save Arena")
    focus_and_press(arenas, "Save Arena")
    answer(app, "1")
    answer(app, "check")
    answer(app, "")
    mark("Delete Arena")
    focus_and_press(arenas, "Delete Arena")
    answer(app, "1")
    answer(app, "")

    mark("Matches")
    focus_and_press(main_window, "Matches")
    run_match = named_window(app, "Run Match")
    focus_and_press(run_match, "Single Match")
    singles = named_window(app, "Singles Match")
    mark("Run and Save Match")
    focus_and_press(singles, "Run and Save Match")
    answer(app, "")
    mark("done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
