"""Drives the program's window through its accessibility interface (AT-SPI), one step after another.

    atspi_drive.py PID CAPTION STEP...

A control is named by its path of accessible names below the window, separated by "/": "Quit",
"Rename Files' Extension/Rename Massive Files/Rename". Steps:

    window                 waits until the program's window is there with the caption as its name
    tab NAME               presses the page tab NAME
    text PATH VALUE        sets the text box at PATH to VALUE
    press PATH             presses the button at PATH, as its "Press" action does
    wait-released PATH     waits until the button at PATH is up again (a press's click is done)
    wait-status TEXT       waits until the status line reads TEXT
    wait-status-starts TEXT  waits until the status line begins with TEXT
    status-starts TEXT     fails unless the status line begins with TEXT now
    wait-progress-between A B  waits until the progress bar's value is above A; fails once it
                           is B or more (a progress bar only grows)
    progress-between A B   fails unless the progress bar's value is above A and below B now
    active                 fails unless the window is the active one (it has the keyboard)
    answer TITLE BUTTON    waits for the program's question box titled TITLE, then presses its
                           button BUTTON
    question-reads TITLE TEXT  waits for the question box titled TITLE; fails unless its
                           description, which a screen reader reads with its title, is TEXT
    tree                   writes the window's tree to stdout, a node a line: role, name,
                           actions, and whether it is showing
    check-controls         fails unless every showing control that takes the focus has a role
                           (not a filler) and a name, nothing shows inside what does not, and
                           no row of a list shows while its list does not

Exits 1 with the reason on stderr when a step fails; waits are limited to 60 seconds.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LIMIT = 60.0


class Failure(Exception):
    pass


def until(what, probe, limit=LIMIT):
    end = time.monotonic() + limit
    while True:
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("gave up waiting for " + what)
        time.sleep(0.05)


def program_window(pid, caption):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        # Every value read is asked of the program, never remembered from an earlier answer.
        app.set_cache_mask(Atspi.Cache.NONE)
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_name() == caption:
                return window
    return None


# Roles whose children are rows and cells: a list of tens of thousands of files is not walked.
ITEM_VIEWS = {"list", "tree", "table", "tree table", "combo box"}


def children(node):
    if node.get_role_name() in ITEM_VIEWS:
        return []
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def at_path(window, path, role):
    """The one control of `role` at `path`; the levels before the last name panels."""
    names = path.split("/")
    level = [window]
    for name in names[:-1]:
        level = [c for n in level for c in children(n)
                 if c.get_name() == name and c.get_role_name() == "panel"]
    found = [c for n in level for c in children(n)
             if c.get_name() == names[-1] and c.get_role_name() == role]
    if len(found) != 1:
        raise Failure("%d controls of role %s at %r" % (len(found), role, path))
    return found[0]


def find_all(node, keep):
    out = [node] if keep(node) else []
    for child in children(node):
        out += find_all(child, keep)
    return out


def status_label(window):
    labels = find_all(window, lambda n: n.get_role_name() == "status bar")
    if len(labels) != 1:
        raise Failure("%d status bars" % len(labels))
    return labels[0]


def dump(node, depth=0):
    action = node.get_action_iface()
    actions = [action.get_action_name(k) for k in range(action.get_n_actions())] if action else []
    showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
    print("%s%s %r [%s]%s" % ("  " * depth, node.get_role_name(), node.get_name(),
                               ",".join(actions), " showing" if showing else ""))
    for child in children(node):
        dump(child, depth + 1)


# A list's rows are read up to this many: the tests' folders hold a few files.
ROWS_READ = 200


def control_faults(node, parent_showing=True, path=""):
    """What a screen reader would miss below `node`: a control it cannot name, one reported as
    showing where it cannot be seen."""
    faults = []
    states = node.get_state_set()
    showing = states.contains(Atspi.StateType.SHOWING)
    role, name = node.get_role_name(), node.get_name()
    here = "%s/%s %r" % (path, role, name)
    if showing and not parent_showing:
        faults.append(here + " shows inside what does not")
    if showing and states.contains(Atspi.StateType.FOCUSABLE):
        if role in ("filler", "unknown", "invalid", "redundant object"):
            faults.append(here + " takes the focus with the role " + role)
        if not name.strip():
            faults.append(here + " takes the focus without a name")
    if role == "list":
        for k in range(min(node.get_child_count(), ROWS_READ)):
            row = node.get_child_at_index(k)
            if not showing and row.get_state_set().contains(Atspi.StateType.SHOWING):
                faults.append("%s row %d %r shows in a list that does not" %
                              (here, k, row.get_name()))
    for child in children(node):
        faults += control_faults(child, showing, here)
    return faults


def press(node):
    action = node.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    if "Press" not in names:
        raise Failure("no Press action, only %r" % names)
    if not action.do_action(names.index("Press")):
        raise Failure("the Press action was refused")


def run(pid, caption, steps):
    window = until("the window " + caption, lambda: program_window(pid, caption))
    i = 0
    while i < len(steps):
        step = steps[i]
        if step == "window":
            i += 1
        elif step == "tab":
            name = steps[i + 1]
            tabs = find_all(window, lambda n: n.get_role_name() == "page tab"
                            and n.get_name() == name)
            if len(tabs) != 1:
                raise Failure("%d tabs named %s" % (len(tabs), name))
            press(tabs[0])
            i += 2
        elif step == "text":
            box = at_path(window, steps[i + 1], "text")
            if not box.get_editable_text_iface().set_text_contents(steps[i + 2]):
                raise Failure("the text of %s was not set" % steps[i + 1])
            i += 3
        elif step == "press":
            press(at_path(window, steps[i + 1], "push button"))
            i += 2
        elif step == "wait-released":
            button = at_path(window, steps[i + 1], "push button")
            until(steps[i + 1] + " up",
                  lambda: not button.get_state_set().contains(Atspi.StateType.PRESSED))
            i += 2
        elif step == "wait-status":
            text = steps[i + 1]
            label = status_label(window)
            try:
                until("the status " + repr(text), lambda: label.get_name() == text)
            except Failure:
                raise Failure("the status line reads %r, not %r" % (label.get_name(), text))
            i += 2
        elif step == "wait-status-starts":
            label = status_label(window)
            until("a status beginning " + repr(steps[i + 1]),
                  lambda: label.get_name().startswith(steps[i + 1]))
            i += 2
        elif step == "wait-progress-between":
            bar = find_all(window, lambda n: n.get_role_name() == "progress bar")[0]
            low, high = float(steps[i + 1]), float(steps[i + 2])

            def inside():
                value = bar.get_value_iface().get_current_value()
                if value >= high:
                    raise Failure("the progress bar reached %s" % value)
                return low < value
            until("the progress bar above %s" % low, inside)
            i += 3
        elif step == "status-starts":
            shown = status_label(window).get_name()
            if not shown.startswith(steps[i + 1]):
                raise Failure("the status line reads %r" % shown)
            i += 2
        elif step == "progress-between":
            bar = find_all(window, lambda n: n.get_role_name() == "progress bar")[0]
            value = bar.get_value_iface().get_current_value()
            if not float(steps[i + 1]) < value < float(steps[i + 2]):
                raise Failure("the progress bar is at %s" % value)
            i += 3
        elif step == "active":
            if not window.get_state_set().contains(Atspi.StateType.ACTIVE):
                raise Failure("the window is not active")
            i += 1
        elif step == "question-reads":
            box = until("the question box " + steps[i + 1],
                        lambda: program_window(pid, steps[i + 1]))
            if box.get_description() != steps[i + 2]:
                raise Failure("the question box reads %r" % box.get_description())
            i += 3
        elif step == "check-controls":
            faults = control_faults(window)
            if faults:
                raise Failure("; ".join(faults))
            i += 1
        elif step == "tree":
            dump(window)
            i += 1
        elif step == "answer":
            box = until("the question box " + steps[i + 1],
                        lambda: program_window(pid, steps[i + 1]))
            buttons = find_all(box, lambda n: n.get_role_name() == "push button"
                               and n.get_name() == steps[i + 2])
            if len(buttons) != 1:
                raise Failure("%d buttons %s in the box" % (len(buttons), steps[i + 2]))
            press(buttons[0])
            until("the question box to close",
                  lambda: program_window(pid, steps[i + 1]) is None)
            i += 3
        else:
            raise Failure("unknown step " + step)


def main():
    pid, caption, steps = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    try:
        run(pid, caption, steps)
    except (Failure, GLib.Error) as error:
        print("atspi_drive: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
