#!/usr/bin/env python3
"""Drives the real editor from start to exit on an X server of its own
(Xvfb, the xcb platform), as a person would: typing, File Open of a Big5
file, the encoding switch, Save As, printing to a PDF file, Print Preview,
UUENCODE and UUDECODE Document, and the ways out: File > Exit with unsaved
text answered No, closing the window the same way, File > Exit and closing
the window of an unchanged document, and File > Exit at twice the scale.

    drive_editor.py EDITOR WORKDIR

Every run must end with exit status 0 and print no sanitizer report, and
the settings file must be written. The program's output goes to
WORKDIR/<session>.log; the exit status of this script is 0 when all held.
Needs Xvfb and xdotool (scripts/setup.sh installs them)."""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import time

EDITOR = os.path.abspath(sys.argv[1])
WORK = os.path.abspath(sys.argv[2])
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = float(os.environ.get("SESSION_TIMEOUT", "60"))
SANITIZER_REPORT = re.compile(
    r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
    r"WARNING: AddressSanitizer|UndefinedBehaviorSanitizer")
failures = []


def fail(message):
    print("   FAILED: " + message)
    failures.append(message)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def windows(pattern):
    return [int(w) for w in xdotool("search", "--onlyvisible", "--name", pattern).split()]


def wait_window(pattern, what):
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        found = windows(pattern)
        if found:
            time.sleep(0.4)  # let it take the focus and lay itself out
            return found[-1]
        time.sleep(0.1)
    raise RuntimeError("no window for " + what)


def wait_gone(window, what):
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        if window not in windows("."):
            time.sleep(0.3)
            return
        time.sleep(0.1)
    raise RuntimeError(what + " stayed open")


def focus(window):
    xdotool("windowfocus", "--sync", str(window))
    time.sleep(0.1)


def keys(*names):
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.25)


def type_text(text):
    xdotool("type", "--delay", "20", text)
    time.sleep(0.3)


def close_window(window):
    """Asks the window to close as a window manager does (WM_DELETE_WINDOW)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    display = x11.XOpenDisplay(None)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def start_xvfb():
    """An X server on a display number of its own choosing."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            more = pipe.read(1)
            if not more:
                break
            number += more
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


# ---- the sessions


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main_window():
    return wait_window("^CJK Vellora", "the main window")


def answer_save_changes(button):
    box = wait_window("^Vellora Windows Application$", "Save Changes")
    focus(box)
    keys(button)
    wait_gone(box, "the message box")


def session_whole_run(files):
    """Type, open a Big5 file, switch, save, print, preview, UUENCODE, UUDECODE, then Exit with unsaved text."""
    main = main_window()
    focus(main)
    type_text("Dear reader, ")
    keys("ctrl+o")
    dialog = wait_window("^File Open$", "File Open")
    focus(dialog)
    type_text(files["big5"])
    keys("Return")
    answer_save_changes("alt+n")  # the typed text is not kept
    main = main_window()
    focus(main)
    keys("alt+o", "d", "t")  # Options > Document Encoding > Chinese Traditional (BIG5)
    keys("alt+f", "a")  # Save As
    dialog = wait_window("^File Save As$", "File Save As")
    focus(dialog)
    type_text(files["saved"])
    keys("Return")
    wait_gone(dialog, "File Save As")
    focus(main_window())
    keys("ctrl+p")
    dialog = wait_window("^Print$", "the print dialog")
    focus(dialog)
    keys("Return")  # Print to File (PDF), into the home folder
    wait_gone(dialog, "the print dialog")
    focus(main_window())
    keys("alt+f", "v")  # Print Preview
    preview = wait_window("^Print Preview$", "Print Preview")
    focus(preview)
    keys("Escape")
    wait_gone(preview, "Print Preview")
    focus(main_window())
    keys("alt+t", "e", "d")  # Tools > UUENCODE > Document
    keys("alt+t", "d", "d")  # Tools > UUDECODE > Document
    type_text("x")
    keys("alt+f", "x")  # File > Exit
    answer_save_changes("alt+n")


def session_close_modified(files):
    """Closing the window with unsaved text, answered No."""
    main = main_window()
    focus(main)
    type_text("unsaved words")
    close_window(main)
    answer_save_changes("alt+n")


def session_exit_unchanged(files):
    focus(main_window())
    keys("alt+f", "x")


def session_exit_modified(files):
    focus(main_window())
    type_text("more words")
    keys("alt+f", "x")
    answer_save_changes("alt+n")


def session_close_unchanged(files):
    close_window(main_window())


def check_whole_run(files):
    if read(files["saved"]) != read(files["big5"]):
        fail("Save As did not write the Big5 file's bytes")
    pdf = os.path.join(files["home"], "print.pdf")
    if not os.path.exists(pdf) or not read(pdf).startswith(b"%PDF"):
        fail("printing wrote no PDF file")


def run_session(name, drive, env, files):
    print("== " + name)
    log_path = os.path.join(WORK, name + ".log")
    with open(log_path, "wb") as log:
        program = subprocess.Popen([EDITOR], cwd=files["home"], env=env, stdout=log,
                                   stderr=subprocess.STDOUT)
        try:
            drive(files)
            status = program.wait(timeout=TIMEOUT)
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            fail(name + ": " + str(e))
            program.kill()
            status = program.wait()
    output = read(log_path).decode("utf-8", "replace")
    if status != 0:
        fail("%s: exit status %d (log: %s)" % (name, status, log_path))
    if SANITIZER_REPORT.search(output):
        fail("%s: sanitizer report (log: %s)" % (name, log_path))
    if status != 0 or SANITIZER_REPORT.search(output):
        print("\n".join("   | " + line for line in output.splitlines()[-60:]))
    ini = os.path.join(files["config"], "vellora.ini")
    if not os.path.exists(ini) or files["saved"].encode() not in read(ini):
        fail(name + ": the settings file does not hold the recent file")


def main():
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("editor session: %s is missing (scripts/setup.sh installs it)" % tool)
            return 1
    shutil.rmtree(WORK, ignore_errors=True)
    files = {}
    for folder in ("home", "config", "state", "runtime"):
        files[folder] = os.path.join(WORK, folder)
        os.makedirs(files[folder], mode=0o700)
    # A Big5 mail: "Chinese text", Big5, "string", CR LF line ends.
    files["big5"] = os.path.join(files["home"], "big5-mail.txt")
    with open(files["big5"], "wb") as f:
        f.write(b"\xa4\xa4\xa4\xe5 Big5 \xa6r\xa6\xea\r\n" * 40)
    files["saved"] = os.path.join(files["home"], "saved-as.txt")

    server, display = start_xvfb()
    env = dict(os.environ)
    env.update({
        "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "HOME": files["home"],
        "XDG_CONFIG_HOME": files["config"], "XDG_STATE_HOME": files["state"],
        "XDG_RUNTIME_DIR": files["runtime"],
        # Leaks in the system's own libraries are theirs, not the editor's.
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(HERE, "lsan.supp"),
    })
    os.environ["DISPLAY"] = display
    try:
        run_session("whole-run-exit", session_whole_run, env, files)
        check_whole_run(files)
        run_session("close-window-modified", session_close_modified, env, files)
        run_session("exit-unchanged", session_exit_unchanged, env, files)
        run_session("close-window-unchanged", session_close_unchanged, env, files)
        # The exit once more at twice the scale, where it used to crash too.
        run_session("exit-modified-at-2x", session_exit_modified, dict(env, QT_SCALE_FACTOR="2"), files)
    finally:
        server.terminate()
        server.wait()
    if failures:
        print("editor session: %d failure(s)" % len(failures))
        return 1
    print("editor session: every run ended with status 0, no sanitizer report")
    return 0


if __name__ == "__main__":
    sys.exit(main())
