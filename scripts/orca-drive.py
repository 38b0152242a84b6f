#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks the running program through the boxes a screen reader user meets,
with the keyboard alone, as a blind user would: from the main window, Tab
until the wanted button has the focus, Return to press it, answers typed into
the input boxes and Return for OK. It opens "Continue Career" (its message,
then back to the main window by "Continue Career" and "Back to GRX"),
"Arenas" (Save Arena and Delete Arena, then Alt+F4 closes the window, the one
key a window manager gives for it) and "Matches", "Single Match" and "Run and
Save Match" (the warning of an empty card).

Focus is moved only by key presses. The accessibility tree is only watched,
as a listener hears it: to know which control has the focus after a key, and
that a box has opened or closed. Each step is written to stdout as one JSON
line with its time and the texts Orca must speak in it.

With --wait-for-orca, waits until Orca is on the accessibility bus. With
--check MARKS ORCA_DEBUG_FILE, prints what Orca spoke in each step and
checks that each expected text was spoken once, word for word; exits 1 if
not. Run by orca-check.sh."""

import datetime
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "atspi"))
from read_boxes import application, children, descendants, poll  # noqa: E402

import pyatspi  # noqa: E402

PAUSE = float(os.environ.get("ORCA_CHECK_PAUSE", "1.5"))  # time for Orca to speak a box
TAB_PAUSE = 0.25  # time for Orca to start on a focused control before the next key
MAX_TABS = 40  # more stops than any window has

# The files orca-check.sh puts in the e-fed folder: three wrestlers, one referee.
WRESTLERS = ["blaze.wre", "marauder.wre", "moretti.wre"]
REFEREES = ["tanner.ref"]

BOX = "GRX 4.0"
MAIN = "GRX 4.0 - Tavrin"


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def mark(step, expect=(), **more):
    print(json.dumps({"time": now(), "step": step, "expect": list(expect), **more}), flush=True)


def fail(text):
    mark("failed", reason=text)
    raise SystemExit("keyboard path failed: " + text)


# --- watching the tree ------------------------------------------------------

def state(node, which):
    try:
        return node.getState().contains(which)
    except Exception:
        return False


def active_window(app):
    for w in children(app):
        if w is not None and state(w, pyatspi.STATE_ACTIVE):
            return w
    return None


def focused(app):
    """The active window of the program and its control that has the focus."""
    w = active_window(app)
    if w is None:
        return None, None
    # A container may report the focus with the control inside it: the
    # innermost focused control is the one a key goes to.
    found = None
    for node in descendants(w):
        if state(node, pyatspi.STATE_FOCUSED) and (found is None or state(node, pyatspi.STATE_FOCUSABLE)):
            found = node
    return w, found


def where(node):
    """Names a control by its place in its window, apart from its look alikes."""
    place = []
    try:
        while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
            place.append(node.getIndexInParent())
            node = node.parent
    except Exception:
        pass
    return tuple(place)


def describe(window, control):
    if window is None:
        return "no active window"
    if control is None:
        return "%r with no focused control" % window.name
    return "%r: %s %r" % (window.name, control.getRoleName(), control.name)


def wait_focus_in(app, window_name, roles=(), controls=()):
    """Waits until `window_name`, of one of `roles` when given, is the active
    window, with the focus on a control of one of `controls` when given;
    gives both."""
    def found():
        w, control = focused(app)
        if w is None or control is None or w.name != window_name:
            return None
        if (roles and w.getRole() not in roles) or (controls and control.getRole() not in controls):
            return None
        return w, control
    both = poll(found)
    if not both:
        fail("the focus is not in %r but at %s" % (window_name, describe(*focused(app))))
    return both


# --- the keyboard -----------------------------------------------------------

def key(*names):
    # Held about as long as a person holds a key (xdotool holds it half the delay).
    subprocess.run(["xdotool", "key", "--delay", "240", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def moved_from(app, before):
    """The active window and the focused control, once the focus has left the
    control at `before`."""
    w, control = focused(app)
    control = stop_of(control)
    return (w, control) if control is not None and where(control) != before else None


def stop_of(control):
    """The control a Tab stops at: a list, not the entry in it that has the focus."""
    if control is not None and control.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL):
        return control.parent
    return control


def tab_to(app, window_name, name, role=pyatspi.ROLE_PUSH_BUTTON, step=None, expect=(), once=(), forbid=()):
    """From where the focus is in `window_name`, presses Tab until the control
    `name` of `role` has the focus. With `step`, marks it once Orca has spoken
    the window, so that the Tabs fall in it; `once` are texts that only one
    utterance of the step may hold, `forbid` texts none may."""
    w, control = wait_focus_in(app, window_name)
    time.sleep(PAUSE)  # Orca speaks the window and its focused control
    if step:
        mark(step, expect, once=list(once), forbid=list(forbid))
    seen = []
    for _ in range(MAX_TABS):
        control = stop_of(control)
        if control.getRole() == role and control.name == name:
            mark("focus", path=seen + [control.name])
            return
        seen.append(control.name or control.getRoleName())
        before = where(control)
        key("Tab")
        time.sleep(TAB_PAUSE)
        moved = poll(lambda: moved_from(app, before), timeout=3)
        if not moved:
            fail("Tab in %r did not move the focus on from %r: now at %s" %
                 (window_name, seen[-1], describe(*focused(app))))
        w, control = moved
        if w.name != window_name:
            fail("Tab in %r left the window: now at %s" % (window_name, describe(w, control)))
    fail("Tab in %r never reached %r; stops: %r" % (window_name, name, seen))


def choose_first(app, window_name, list_name, expect):
    """With the focus on the list `list_name`, presses Down: the first entry
    is chosen and gets the focus, and Orca speaks it."""
    mark("Down in " + list_name, [expect])
    key("Down")
    first = poll(lambda: next((c for c in [focused(app)[1]]
                               if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM
                               and state(c, pyatspi.STATE_SELECTED)), None), timeout=3)
    if not first or first.name != expect:
        fail("Down in %r did not choose %r: now at %s" % (list_name, expect, describe(*focused(app))))
    time.sleep(PAUSE)


def press(app, window_name, button, step, expect=()):
    tab_to(app, window_name, button)
    mark(step, expect)
    key("Return")


def answer(app, kind, text=""):
    """Waits for an input box (kind "input") with the focus in its answer
    field, or a message box (kind "message") with the focus on OK, gives Orca
    the time to speak it, types `text` and presses Return; waits for the box
    to close."""
    if kind == "input":
        box, control = wait_focus_in(app, BOX, (pyatspi.ROLE_DIALOG,), (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    else:
        box, control = wait_focus_in(app, BOX, (pyatspi.ROLE_ALERT,), (pyatspi.ROLE_PUSH_BUTTON,))
        if control.name != "OK":
            fail("the message box has the focus on %r, not on OK" % control.name)
    time.sleep(PAUSE)
    if text:
        type_text(text)
        time.sleep(0.3)
    key("Return")
    if not poll(lambda: not state(box, pyatspi.STATE_SHOWING), timeout=5):
        fail("Return did not close the box")


# --- the walk ---------------------------------------------------------------

def walk():
    app = poll(application)
    if not app:
        fail("the program is not on the accessibility bus")

    press(app, MAIN, "Continue Career", "Continue Career",
          ["This Career is not operational yet,it is just a showcase demo."])
    answer(app, "message")
    # Back to the main window the way the career screens lead.
    press(app, "Continue Career", "Continue Career", "Setup Match")
    press(app, "Setup Match", "Back to GRX", "Back to GRX")
    wait_focus_in(app, MAIN)

    press(app, MAIN, "Arenas", "Arenas")
    # A box that holds text is read whole as the focus comes to it, and
    # nothing is said of its selection as the focus leaves it (the Tabs on to
    # Save Arena fall in this step).
    tab_to(app, "Arenas", "Arena Name", pyatspi.ROLE_TEXT, "Tab to Arena Name", ["Arena Name selected"],
           forbid=["unselected"])
    time.sleep(PAUSE)
    press(app, "Arenas", "Save Arena", "Save Arena",
          ["Are you sure you want to add this Arena, (1)yes, (2)No", "Arena Filename:", "Your Arena is saved"])
    answer(app, "input", "1")
    answer(app, "input", "check")
    answer(app, "message")
    if not os.path.exists("check.are"):
        fail("Save Arena wrote no check.are")
    press(app, "Arenas", "Delete Arena", "Delete Arena",
          ["Are you sure you want to delete that arena, Yes(1), No(2)?", "Please select a arena to delete!"])
    answer(app, "input", "1")
    answer(app, "message")
    wait_focus_in(app, "Arenas")
    mark("Close Arenas")
    key("alt+F4")
    wait_focus_in(app, MAIN)

    press(app, MAIN, "Matches", "Matches")
    press(app, "Run Match", "Single Match", "Single Match")
    # With nothing chosen, the first Down chooses the first entry and Orca
    # speaks it: in a list of many and in a list of one.
    tab_to(app, "Singles Match", "Wrestler 1", pyatspi.ROLE_LIST)
    choose_first(app, "Singles Match", "Wrestler 1", WRESTLERS[0])
    tab_to(app, "Singles Match", "Referee", pyatspi.ROLE_LIST, "Tab to Referee")
    choose_first(app, "Singles Match", "Referee", REFEREES[0])
    # The box the click filled: its name, role and text, the text once; the
    # Tabs on to Run and Save Match fall in this step.
    tab_to(app, "Singles Match", "Wrestler 1", pyatspi.ROLE_TEXT, "Tab to the Wrestler 1 box",
           ["Johnny Blaze selected"], once=["Johnny Blaze"], forbid=["unselected"])
    time.sleep(PAUSE)
    press(app, "Singles Match", "Run and Save Match", "Run and Save Match",
          [" Please make sure you selected a person from each box!"])
    answer(app, "message")
    wait_focus_in(app, "Singles Match")
    mark("done")
    return 0


# --- the check --------------------------------------------------------------

def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def spoken_lines(debug_file):
    """(time, utterance) of every SPEECH OUTPUT line of Orca's debug file."""
    line_re = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)' ?\{'established")
    lines = []
    with open(debug_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            found = line_re.match(line)
            if found:
                lines.append((seconds(found.group(1)), found.group(2)))
    return lines


def word_for_word(expected, utterance):
    """Orca ends an utterance with a full stop as a pause, and speaks the role
    of an answer field after its label ("text"); nothing else may differ.
    Blanks at the ends are not heard."""
    said = utterance.strip()
    for tail in (".", " text"):
        if said.endswith(tail) and not expected.strip().endswith(tail):
            said = said[: -len(tail)]
    return said.strip() == expected.strip()


def check(marks_file, debug_file):
    with open(marks_file, encoding="utf-8") as f:
        marks = [json.loads(line) for line in f if line.startswith("{")]
    speech = spoken_lines(debug_file)
    steps = [m for m in marks if m["step"] not in ("focus",)]
    status = 0
    results = []
    for i, step in enumerate(steps):
        start = seconds(step["time"])
        end = seconds(steps[i + 1]["time"]) if i + 1 < len(steps) else float("inf")
        said = [text for t, text in speech if start <= t < end]
        print("--- %s:" % step["step"])
        for text in said:
            print("    '%s'" % text)
        for expected in step["expect"]:
            heard = [text for text in said if expected.strip() in text]
            exact = [text for text in heard if word_for_word(expected, text)]
            if len(heard) == 1 and exact:
                results.append("spoken: \"%s\" as '%s'" % (expected, exact[0]))
            elif not heard:
                results.append("NOT SPOKEN: \"%s\"" % expected)
                status = 1
            elif len(heard) > 1:
                results.append("SPOKEN %d TIMES: \"%s\": %r" % (len(heard), expected, heard))
                status = 1
            else:
                results.append("NOT WORD FOR WORD: \"%s\": '%s'" % (expected, heard[0]))
                status = 1
        for text in step.get("once", []):
            holding = [t for t in said if text in t]
            if len(holding) > 1:
                results.append("SPOKEN %d TIMES: \"%s\": %r" % (len(holding), text, holding))
                status = 1
        for text in step.get("forbid", []):
            holding = [t for t in said if text.lower() in t.lower()]
            if holding:
                results.append("SPOKEN, NOT WANTED: \"%s\" in %s: %r" % (text, step["step"], holding))
                status = 1
    print("---")
    print("\n".join(results))
    if not steps or steps[-1]["step"] != "done":
        print("the keyboard path did not reach its end")
        status = 1
    return status


def reader_started():
    """Waits until Orca is on the accessibility bus; exits 1 if it is not
    within the time allowed."""
    desktop = pyatspi.Registry.getDesktop(0)
    if not poll(lambda: any(a is not None and a.name == "orca" for a in children(desktop)), timeout=30):
        raise SystemExit("Orca is not on the accessibility bus")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--wait-for-orca":
        sys.exit(reader_started())
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2], sys.argv[3]))
    sys.exit(walk())
