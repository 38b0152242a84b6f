#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what the accessibility tree exposes of the program's boxes, as a
screen reader finds them: presses buttons of the running program through the
tree and checks that each box's text is read with it, from a showing label or
from the box's description, exactly once; that a text box's attributes cover
its whole text; and that the first Down in a list with nothing chosen makes
the first entry the focused, selected child, as later arrows do. Exits 0 when
all hold."""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "GRX 4.0"
TIMEOUT = 15.0


def poll(find, timeout=TIMEOUT):
    """What `find` gives once it gives something, or None after `timeout`. An
    object that goes while `find` walks the tree (a list refreshing, a box
    closing) means the tree is still changing: it is walked again."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except GLib.GError:
            found = None
        if found:
            return found
        time.sleep(0.05)
    return None


def wait_for(what, find, timeout=TIMEOUT):
    found = poll(find, timeout)
    if not found:
        raise SystemExit("timed out waiting for " + what)
    return found


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == APP:
            return app
    return None


def window(app, roles=None):
    """The first showing top-level window of the program, of one of the roles."""
    for w in children(app):
        if w is not None and (roles is None or w.getRole() in roles) and showing(w):
            return w
    return None


def press(root, name):
    for node in descendants(root):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i) in ("Press", "press", "click"):
                    action.doAction(i)
                    return
            action.doAction(0)
            return
    raise SystemExit("no button %r in %r" % (name, root.name))


failures = []


def closed(box):
    try:
        return not showing(box) or box not in children(box.parent)
    except Exception:
        return True  # gone from the tree


def labels(box):
    return [n.name for n in descendants(box)
            if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and showing(n) and n.name]


def heard(box):
    """The texts a screen reader speaks as the box opens: its showing labels
    and its description."""
    return labels(box) + ([box.description] if box.description else [])


def expect_box(app, roles, text, answer, within=False):
    """Waits for a box of one of the roles and checks that its text is read
    once, word for word (with `within`, a text that holds `text`), from a
    showing label or from its description; then answers it and waits for it
    to close. Gives where the text was found."""
    matches = (lambda t: text in t) if within else (lambda t: t == text)
    box = wait_for("a box reading %r" % text[:80], lambda: window(app, roles))
    # The box's contents reach the tree right after the box itself.
    try:
        wait_for("its text", lambda: any(matches(t) for t in heard(box)), timeout=2)
    except SystemExit:
        pass
    spoken = heard(box)
    found = [t for t in spoken if matches(t)]
    where = "description" if box.description and matches(box.description) else "label"
    if box.name != APP:
        failures.append("box named %r, not %r" % (box.name, APP))
    if len(found) != 1:
        failures.append("box %r reads %r, not %r once" % (box.name, spoken, text))
    else:
        print("read from its %s: %s" % (where, found[0] if len(found[0]) < 100 else found[0][:100] + "..."))
    answer(box)
    wait_for("the box to close", lambda: closed(box))
    return where


def attribute_runs(box):
    """Where a text box's text differs from the run of attributes a screen
    reader gets at each of its offsets: one run that covers the whole text."""
    text = box.queryText()
    whole = text.getText(0, -1)
    wrong = []
    for offset in range(len(whole)):
        _, start, end = text.getAttributeRun(offset, False)
        if (start, end) != (0, len(whole)):
            wrong.append("%r at %d: run %d..%d" % (whole, offset, start, end))
    return wrong


def text_boxes(root):
    return [n for n in descendants(root) if n.getRole() == pyatspi.ROLE_TEXT and showing(n)]


# The events a screen reader hears: focus moving to a control or list entry.
heard_focus = []


def on_focus(event):
    try:
        heard_focus.append((event.source.getRole(), event.source.name, event.detail1,
                            event.source.getState().contains(pyatspi.STATE_SELECTED)))
    except Exception:
        pass


def hear(find, timeout=TIMEOUT):
    """Runs the event loop until `find` gives something, or None after `timeout`."""
    context = GLib.MainContext.default()

    def pumped():
        while context.iteration(False):
            pass
        return find()
    return poll(pumped, timeout)


DOWN = 0xff54  # the keysyms of the Down arrow and of Tab
TAB = 0xff09

# The boxes whose selection changed, as a screen reader hears of it.
heard_selection = []


def on_selection(event):
    try:
        heard_selection.append(event.source.name)
    except Exception:
        pass


def tab_through_boxes(app, window_name):
    """Tabs through the window from control to control until each of its
    boxes that holds text has had the focus and lost it. A box that takes the
    focus has its text selected, to be typed over; a screen reader reads it
    whole as the focus comes, so no change of selection may be told as a box
    takes or loses the focus: the reader would speak the text twice, and
    "unselected" on the way out. The events of one program come in order, so
    any such change is heard before the focus event that follows it."""
    w = wait_for("the %s window, active" % window_name,
                 lambda: next((w for w in children(app) if w is not None and w.name == window_name
                               and w.getState().contains(pyatspi.STATE_ACTIVE)
                               and any(n.getState().contains(pyatspi.STATE_FOCUSED) for n in descendants(w))),
                              None))
    boxes = [b for b in text_boxes(w) if b.queryText().characterCount]
    entered, left = set(), set()
    was_in = None
    for _ in range(40):
        if boxes and len(left) == len(boxes):
            break
        del heard_focus[:]
        del heard_selection[:]
        pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
        if not hear(lambda: any(detail == 1 and role != pyatspi.ROLE_LIST_ITEM
                                for role, _, detail, _ in heard_focus), timeout=3):
            failures.append("Tab in %s: no focus event" % window_name)
            return
        now_in = next((b for b in boxes if b.getState().contains(pyatspi.STATE_FOCUSED)), None)
        if heard_selection:
            failures.append("Tab %s %r: a selection change was told of %r" %
                            ("into" if now_in else "out of", (now_in or was_in).name, heard_selection))
        if was_in is not None:
            left.add(was_in.name)
        if now_in is not None:
            text = now_in.queryText()
            if text.getNSelections() != 1 or text.getSelection(0) != (0, text.characterCount):
                failures.append("Tab into %r: its text is not selected" % now_in.name)
            entered.add(now_in.name)
        was_in = now_in
    if len(left) != len(boxes):
        failures.append("Tab never went through the boxes of %s: %r of %r" %
                        (window_name, sorted(left), [b.name for b in boxes]))
    else:
        print("Tab through %r: each read once, no selection change told" % sorted(left))


def first_down(app, window_name, list_name, entries):
    """Gives the list `list_name` the focus, presses Down, and checks that the
    first entry is then the list's focused, selected child, and that the focus
    event a screen reader speaks went to it."""
    # Once the window is active and has put the focus on its first control.
    w = wait_for("the %s window, active" % window_name,
                 lambda: next((w for w in children(app) if w is not None and w.name == window_name
                               and w.getState().contains(pyatspi.STATE_ACTIVE)
                               and any(n.getState().contains(pyatspi.STATE_FOCUSED) for n in descendants(w))),
                              None))
    lst = wait_for("the list %r" % list_name,
                   lambda: next((n for n in descendants(w) if n.getRole() == pyatspi.ROLE_LIST
                                 and n.name == list_name and n.childCount == len(entries)), None))
    # Tab on to the list, as a user does.
    for _ in range(40):
        if lst.getState().contains(pyatspi.STATE_FOCUSED):
            break
        del heard_focus[:]
        pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
        hear(lambda: any(detail == 1 and role != pyatspi.ROLE_LIST_ITEM for role, _, detail, _ in heard_focus),
             timeout=3)
    if not lst.getState().contains(pyatspi.STATE_FOCUSED):
        failures.append("Tab never reached the list %r" % list_name)
        return
    del heard_focus[:]
    pyatspi.Registry.generateKeyboardEvent(DOWN, None, pyatspi.KEY_SYM)
    entry = (pyatspi.ROLE_LIST_ITEM, entries[0], 1, True)
    first = lst.getChildAtIndex(0)
    if not hear(lambda: entry in heard_focus, timeout=5):
        failures.append("Down in %r (%d entries): no focus event for %r selected; heard %r" %
                        (list_name, len(entries), entries[0], heard_focus))
    elif not (first.getState().contains(pyatspi.STATE_FOCUSED) and first.getState().contains(pyatspi.STATE_SELECTED)):
        failures.append("Down in %r: its first entry %r is not focused and selected" % (list_name, first.name))
    else:
        print("Down in %r (%d entries): %r focused and selected" % (list_name, len(entries), first.name))


def list_entries(root):
    """The names a screen reader reaches in the first file list of `root`, in order."""
    lists = [n for n in descendants(root) if n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX)]
    if not lists:
        return None
    entries = children(lists[0])
    # A refresh between reading the count and an entry leaves a gap: read again.
    if any(entry is None for entry in entries):
        return None
    return [entry.name for entry in entries]


def check_file_list(root, pattern_end):
    """Files made and removed in the working folder, a few at a time: at its
    next refresh the list reads every entry, in name order."""
    shown = set()
    for made, removed in ((["b", "D", "f"], []), (["a", "e"], ["D"]), (["g"], ["a", "b"])):
        for name in made:
            with open(name + pattern_end, "w", encoding="ascii") as f:
                f.write("x\r\n")
            shown.add(name + pattern_end)
        for name in removed:
            os.remove(name + pattern_end)
            shown.discard(name + pattern_end)
        expected = sorted(shown, key=lambda n: (n.lower(), n))
        if not poll(lambda: list_entries(root) == expected, timeout=5):
            failures.append("the list reads %r, not %r" % (list_entries(root), expected))
    for name in shown:
        os.remove(name)


def main():
    app = wait_for("the program on the accessibility bus", application)
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_selection, "object:text-selection-changed")
    main_window = wait_for("the main window", lambda: window(app))

    press(main_window, "Continue Career")
    expect_box(app, (pyatspi.ROLE_ALERT,),
               "This Career is not operational yet,it is just a showcase demo.",
               lambda box: press(box, "OK"))

    press(main_window, "Arenas")
    arenas = wait_for("the Arenas window",
                      lambda: next((w for w in children(app) if w is not None and w.name == "Arenas"), None))

    check_file_list(arenas, ".are")

    def typing(text):
        def answer(box):
            field = next(n for n in descendants(box) if n.getRole() == pyatspi.ROLE_TEXT)
            field.queryEditableText().setTextContents(text)
            failures.extend(attribute_runs(field))  # the answer field, too
            press(box, "OK")
        return answer

    # The boxes the window opens with hold text: each is one run of attributes.
    boxes = wait_for("the Arenas boxes", lambda: [b for b in text_boxes(arenas) if b.queryText().characterCount])
    for box in boxes:
        failures.extend(attribute_runs(box))
    print("attribute runs cover %r" % [b.queryText().getText(0, -1) for b in boxes])
    tab_through_boxes(app, "Arenas")

    dialog = (pyatspi.ROLE_DIALOG,)
    press(arenas, "Save Arena")
    expect_box(app, dialog, "Are you sure you want to add this Arena, (1)yes, (2)No", typing("2"))

    # A file name of folders that are not there: the message naming it is
    # too tall for the screen, scrolls, and is read from the box's description.
    name = "/".join("folder%02d-%s" % (i, "x" * 30) for i in range(100))
    press(arenas, "Save Arena")
    expect_box(app, dialog, "Are you sure you want to add this Arena, (1)yes, (2)No", typing("1"))
    expect_box(app, dialog, "Arena Filename:", typing(name))
    if expect_box(app, (pyatspi.ROLE_ALERT,), name, lambda box: press(box, "OK"), within=True) != "description":
        failures.append("the tall message was not read from the box's description")

    # Singles Match, on the files test_atspi.sh puts in the folder: two
    # wrestlers and one referee.
    press(main_window, "Matches")
    run_match = wait_for("the Run Match window",
                         lambda: next((w for w in children(app) if w is not None and w.name == "Run Match"
                                       and showing(w)), None))
    press(run_match, "Single Match")
    first_down(app, "Singles Match", "Wrestler 1", ["a.wre", "b.wre"])
    first_down(app, "Singles Match", "Referee", ["only.ref"])

    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
