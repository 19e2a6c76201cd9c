#!/usr/bin/env python3
"""Runs the benchmarks side by side with the tools a user would pick instead,
and prints one table of medians and ratios.

    bench/bench_run.py --build BUILD --inputs INPUTS [--reps N] [--smoke]
                       [--only commands|passes|qt|e2e ...] [--timeout SECONDS]
                       [--rounds N]

Whole commands (vellora-tool against fold, GNU uuencode and uudecode, unrtf)
are timed here: each pair runs alternately, REPS times each after one
untimed warm-up run, and the medians are compared. The in-process rows come
from the Google Benchmark programs vellora_bench (headless whole-text passes)
and vellora_bench_qt (the editor in the real Qt font against QPlainTextEdit),
each family in a process of its own with a time limit, so that a pass that
does not end in time is reported as such instead of stopping the run. The
end-to-end rows come from vellora_bench_e2e, which runs the editor and a
stock QPlainTextEdit program on an X server of its own (ROUNDS rounds,
alternating) and times XTest input to the first X DAMAGE event; it is not
part of --smoke.

Every whole-text measurement is taken at a quarter, a half and all of its
input; "growth" is the time at the full size over the time at the quarter,
about 4 for a linear pass, and "x2" the full over the half, about 2 (see
STEP_LIMIT for how a pass is judged).

--smoke runs everything once on tiny inputs and judges nothing: it only
fails when a program fails. The results also go to BUILD/bench-results/
(results.json and table.md; BUILD/bench-results-smoke/ for --smoke).
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time

SIZES = (("quarter", "-q"), ("half", "-h"), ("full", ""))
# A pass counts as growing faster than linearly when the doubling from the
# half to the full size takes more than STEP_LIMIT times as long (a linear
# pass: 2, a quadratic one: 4), or, where no half was measured, when the
# growth from the quarter to the full size (4x the bytes) is above
# GROWTH_LIMIT. The quarter of the 64 MiB inputs fits in the 32 MiB L3 cache
# of the machines we run on, so a memory-bound pass is faster per byte there
# and its full/quarter growth can pass 5 while it is linear. The growth is
# taken from the fastest run at each size: on a shared machine the slower
# runs are the ones other programs got in the way of, and a slow size would
# otherwise look like a pass that grows faster than linearly.
STEP_LIMIT = 2.5
GROWTH_LIMIT = 5.0
MIB = 1 << 20


# ---------------------------------------------------------------- commands

# A child's ru_maxrss starts at the resident size of the process it was
# forked from (Linux keeps the high-water mark across exec), here this
# script's own 15 to 25 MiB. GNU time forks the command from its own small
# image and reports the command's peak alone; it adds the same small cost
# to both sides of a pair.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_once(argv, timeout):
    """Wall time (s), CPU time (s, user and system) and peak resident memory
    (bytes) of one run with its output thrown away, or raises on failure or
    timeout."""
    rss_file = None
    if GNU_TIME:
        rss_file = "/tmp/vellora-bench-rss.%d" % os.getpid()
        argv = [GNU_TIME, "-q", "-f", "%M", "-o", rss_file] + list(argv)
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    deadline = start + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.perf_counter() > deadline:
            proc.kill()
            os.wait4(proc.pid, 0)
            raise TimeoutError("%s: more than %d s" % (argv[0], timeout))
        time.sleep(0.0005)
    elapsed = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError("%s failed (exit %d): %s" % (" ".join(argv), proc.returncode, err.strip()))
    rss = usage.ru_maxrss * 1024
    if rss_file:
        with open(rss_file) as f:
            rss = int(f.read().split()[-1]) * 1024
        os.unlink(rss_file)
    return elapsed, usage.ru_utime + usage.ru_stime, rss


def time_pair(ours, peer, reps, timeout):
    """Medians of ours and the peer, run alternately."""
    result = {"ours": {"times": [], "cpu": [], "rss": []}, "peer": {"times": [], "cpu": [], "rss": []}}
    sides = [("ours", ours), ("peer", peer)] if peer else [("ours", ours)]
    for name, argv in sides:  # warm-up: page cache, dynamic loader
        run_once(argv, timeout)
    # A slow peer (unrtf) gets fewer runs, but never fewer than three.
    for i in range(reps):
        for name, argv in sides:
            if name == "peer" and i >= 3 and sum(result["peer"]["times"]) > 60:
                continue
            t, cpu, rss = run_once(argv, timeout)
            result[name]["times"].append(t)
            result[name]["cpu"].append(cpu)
            result[name]["rss"].append(rss)
    for name, _ in sides:
        r = result[name]
        r["median"] = statistics.median(r["times"])
        r["min"] = min(r["times"])
        r["median_cpu"] = statistics.median(r["cpu"])
        r["peak_rss"] = max(r["rss"])
    return result


# ----------------------------------------------------- benchmark programs

def base_name(name):
    """The benchmark's name without the suffixes Google Benchmark adds for
    its settings ("/iterations:1", "/manual_time", ...)."""
    return re.sub(r"/(iterations:\d+|manual_time|real_time|repeats:\d+|threads:\d+)", "", name)


def run_benchmark(program, pattern, reps, timeout, smoke, inputs, interleave=False):
    """Runs the benchmarks matching pattern in one process; returns
    {name: {"median": seconds, "counters": {...}}}, or raises. interleave:
    the repetitions of ours and the peer's are run in a random order, so
    that both meet the same load."""
    argv = [program, "--inputs=" + inputs, "--benchmark_filter=" + pattern,
            "--benchmark_format=json"]
    if smoke:
        argv.append("--smoke")
    else:
        argv += ["--benchmark_repetitions=%d" % reps, "--benchmark_report_aggregates_only=true"]
        if interleave:
            argv.append("--benchmark_enable_random_interleaving=true")
    try:
        proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        raise TimeoutError("more than %d s" % timeout)
    if proc.returncode != 0:
        raise RuntimeError("%s exit %d: %s" % (os.path.basename(program), proc.returncode,
                                             proc.stderr.decode(errors="replace").strip()[-2000:]))
    data = json.loads(proc.stdout.decode())
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            raise RuntimeError("%s: %s" % (b["name"], b.get("error_message")))
        aggregate = b.get("aggregate_name") if b.get("run_type") == "aggregate" else None
        if aggregate not in (None, "median", "min"):
            continue
        name = base_name(b.get("run_name", b["name"]))
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
        if aggregate == "min":
            out.setdefault(name, {})["min"] = b["real_time"] * scale
            continue
        known = {"name", "run_name", "run_type", "aggregate_name", "family_index",
                 "per_family_instance_index", "repetitions", "repetition_index", "threads",
                 "iterations", "real_time", "cpu_time", "time_unit", "bytes_per_second",
                 "aggregate_unit", "label", "items_per_second", "error_occurred", "error_message"}
        entry = out.setdefault(name, {})
        entry["median"] = b["real_time"] * scale
        entry["counters"] = {k: v for k, v in b.items() if k not in known}
        entry.setdefault("min", entry["median"])
    if not out:
        raise RuntimeError("no benchmark matched %s" % pattern)
    return out


# ------------------------------------------------------------ formatting

def fmt_time(s):
    if s is None:
        return "-"
    if s >= 1:
        return "%.2f s" % s
    if s >= 1e-3:
        return "%.1f ms" % (s * 1e3)
    if s >= 1e-6:
        return "%.1f us" % (s * 1e6)
    return "%.0f ns" % (s * 1e9)


def fmt_mib(b):
    return "-" if b is None else "%.1f MiB" % (b / MIB)


def fmt_growth(growth, step):
    """Full over quarter, and full over half where measured."""
    if growth is None:
        return "-"
    return "%.2f" % growth if step is None else "%.2f (x2: %.2f)" % (growth, step)


def superlinear(growth, step):
    if step is not None:
        return step > STEP_LIMIT
    return growth is not None and growth > GROWTH_LIMIT


def ratio_of(a, b):
    return a / b if a and b else None


def fmt_ratio(r):
    return "-" if r is None else "%.3f" % r


def verdict(ok, smoke):
    if smoke:
        return "(smoke)"
    return "yes" if ok else "**NO**"


# ------------------------------------------------------------------ rows

class Runner:
    def __init__(self, args):
        self.a = args
        self.build = os.path.abspath(args.build)
        self.inputs = os.path.abspath(args.inputs)
        self.tool = os.path.join(self.build, "src", "cli", "vellora-tool")
        self.bench = os.path.join(self.build, "bench", "vellora_bench")
        self.bench_qt = os.path.join(self.build, "bench", "vellora_bench_qt")
        self.bench_e2e = os.path.join(self.build, "bench", "e2e", "vellora_bench_e2e")
        self.stock = os.path.join(self.build, "bench", "e2e", "vellora_bench_e2e_stock")
        self.editor = os.path.join(self.build, "src", "app", "vellora")
        self.failures = []   # programs that failed: the smoke test fails on these
        self.rows = []       # the main table
        self.passes = []     # the whole-text pass table
        self.results = {}

    def inp(self, name):
        return os.path.join(self.inputs, name)

    def have(self, path):
        return os.path.isfile(path) and os.access(path, os.X_OK)

    def note_failure(self, what, exc):
        msg = "%s: %s" % (what, exc)
        print("  " + msg, file=sys.stderr)
        # A pass that does not end in time is a finding of a timed run, but a
        # failure of the smoke run, whose inputs are tiny.
        if self.a.smoke or not isinstance(exc, TimeoutError):
            self.failures.append(msg)
        return msg

    # Whole commands against their peers.
    def longest_paragraph(self, path):
        """The longest run of bytes between two LFs of the file."""
        longest, run = 0, 0
        with open(path, "rb") as f:
            while True:
                block = f.read(MIB)
                if not block:
                    break
                parts = block.split(b"\n")
                if len(parts) == 1:
                    run += len(block)
                    continue
                longest = max(longest, run + len(parts[0]), *(len(x) for x in parts[1:-1]))
                run = len(parts[-1])
        return max(longest, run)

    def command_row(self, key, title, peer_title, ours, peer, stem, ext, goal, mem_goal, mem_goal_text):
        """goal: the time ratio to the peer (None: no peer); mem_goal: the
        most peak RSS the command may have at the full size, in bytes."""
        print("%s ..." % title, file=sys.stderr, flush=True)
        res = {}
        peer_ok = peer is not None and shutil.which(peer(self.inp("x"))[0]) is not None
        for label, suffix in SIZES:
            path = self.inp(stem + suffix + ext)
            try:
                res[label] = time_pair(ours(path), peer(path) if peer_ok else None,
                                       1 if self.a.smoke else self.a.reps, self.a.timeout)
            except (RuntimeError, TimeoutError, OSError) as exc:
                res[label] = {"error": self.note_failure(title, exc)}
                break
        self.results[key] = res
        full = res.get("full", {})
        t_ours = full.get("ours", {}).get("median")
        t_peer = full.get("peer", {}).get("median")
        # Growth from the fastest run at each size (see STEP_LIMIT).
        fastest = {label: res.get(label, {}).get("ours", {}).get("min") for label, _ in SIZES}
        growth = ratio_of(fastest["full"], fastest["quarter"])
        step = ratio_of(fastest["full"], fastest["half"])
        ratio = t_ours / t_peer if t_ours and t_peer else None
        size = os.path.getsize(self.inp(stem + ext)) if os.path.exists(self.inp(stem + ext)) else 0
        rss = {label: res.get(label, {}).get("ours", {}).get("peak_rss") for label, _ in SIZES}
        mem_ok = rss["full"] is not None and rss["full"] <= mem_goal
        time_ok = goal is None or (ratio is not None and ratio <= goal)
        goals = ["peak RSS <= %s" % mem_goal_text]
        if goal is not None:
            goals.insert(0, "ratio <= %g" % goal)
        self.rows.append({
            "what": title,
            "ours": fmt_time(t_ours) if t_ours else next(
                (r["error"] for r in res.values() if "error" in r), "failed"),
            "peer": (peer_title if peer_ok else peer_title + " (not installed)") if peer_title else "",
            "peer_time": fmt_time(t_peer), "ratio": fmt_ratio(ratio),
            "goal": ", ".join(goals),
            "met": verdict(time_ok and mem_ok, self.a.smoke),
            "growth": fmt_growth(growth, step),
            "note": "%s input; peak RSS %s (%s), at 16 / 32 / 64 MiB: %s; peer %s" % (
                fmt_mib(size), fmt_mib(rss["full"]), "met" if mem_ok else "missed",
                " / ".join(fmt_mib(rss[label]) for label, _ in SIZES),
                fmt_mib(full.get("peer", {}).get("peak_rss"))),
        })
        if superlinear(growth, step) and not self.a.smoke:
            self.rows[-1]["met"] = "**NO** (grows faster than linearly)"

    def commands(self):
        tool = self.tool
        if not self.have(tool):
            self.note_failure("vellora-tool", "not built at " + tool)
            return
        # The mail is Big5: the editor's wrap keeps its pairs whole (fold
        # does not know them).
        # Memory: 32 MiB whatever the input's size; the layout commands may
        # hold one paragraph more.
        flat = 32 * MIB
        mail = self.inp("mail.txt")
        paragraph = self.longest_paragraph(mail) if os.path.exists(mail) else 0
        layout = flat + paragraph
        layout_text = "32 MiB + the longest paragraph (%.1f KiB)" % (paragraph / 1024.0)
        self.command_row("wrap", "`vellora-tool wrap --columns 72 --encoding big5`, whole file",
                         "`fold -s -w 72`",
                         lambda p: [tool, "wrap", "--columns", "72", "--encoding", "big5", p],
                         lambda p: ["fold", "-s", "-w", "72", p], "mail", ".txt", 0.7,
                         layout, layout_text)
        # The same mail in UTF-8: clusters and wide characters through ICU.
        self.command_row("wrap_utf8", "`vellora-tool wrap --columns 72 --encoding utf8`, the mail in UTF-8",
                         "`fold -s -w 72`",
                         lambda p: [tool, "wrap", "--columns", "72", "--encoding", "utf8", p],
                         lambda p: ["fold", "-s", "-w", "72", p], "mail-utf8", ".txt", 1.0,
                         layout, layout_text)
        self.command_row("unwrap", "`vellora-tool unwrap --encoding big5`, whole file", None,
                         lambda p: [tool, "unwrap", "--encoding", "big5", p], None, "mail", ".txt",
                         None, layout, layout_text)
        self.command_row("uuencode", "`vellora-tool uuencode`", "GNU `uuencode`",
                         lambda p: [tool, "uuencode", p],
                         lambda p: ["uuencode", p, os.path.basename(p)], "random", ".bin", 0.33,
                         flat, "32 MiB")
        self.command_row("uudecode", "`vellora-tool uudecode`", "GNU `uudecode`",
                         lambda p: [tool, "uudecode", "-o", "-", p],
                         lambda p: ["uudecode", "-o", "/dev/stdout", p], "random", ".uu", 0.33,
                         flat, "32 MiB")
        # 64 MiB of Big5 mail to UTF-8, against iconv with the same table.
        self.command_row("convert", "`vellora-tool convert --from big5 --to utf8`", "`iconv -f BIG5-HKSCS -t UTF-8`",
                         lambda p: [tool, "convert", "--from", "big5", "--to", "utf8", p],
                         lambda p: ["iconv", "-f", "BIG5-HKSCS", "-t", "UTF-8", p], "mail-big5", ".txt",
                         1.0, flat, "32 MiB")
        self.command_row("rtf2text", "`vellora-tool rtf2text`", "`unrtf --text`",
                         lambda p: [tool, "rtf2text", p],
                         lambda p: ["unrtf", "--text", p], "rich", ".rtf", 0.02, flat, "32 MiB")

    # The headless whole-text passes.
    def passes_table(self):
        if not self.have(self.bench):
            self.note_failure("vellora_bench", "not built at " + self.bench)
            return
        families = [
            ("WrapAll/wrap_on", "WrapAll, wrap on, fresh text (as on open)", "mail"),
            ("WrapAll/wrap_on_utf8", "WrapAll, wrap on, the same mail in UTF-8", "mail-utf8"),
            ("WrapAll/wrap_off", "WrapAll, wrap off (1024-byte limit only)", "mail"),
            ("WrapAll/rewrap", "WrapAll to a new width over wrapped text", "mail"),
            ("WrapParagraph/one_paragraph", "WrapParagraph over one paragraph of the whole size", "mail"),
            ("InsertCrlf", "Insert CR/LF walk over wrapped text", "mail"),
            ("DeleteCrlf", "Delete CR/LF walk", "mail"),
            ("ReplaceAll/million", "Replace All, a match every 64 bytes (a million in 64 MiB)", "mail"),
            ("RecoveryTick/copy", "Longest recovery tick on the GUI thread while the text is copied in slices", "mail"),
            ("RecoveryTick/keystroke", "Recovery tick on the GUI thread after a keystroke", "mail"),
        ]
        self.undo_row()
        for family, title, stem in families:
            print("%s ..." % title, file=sys.stderr, flush=True)
            times = {}
            for label, suffix in SIZES:
                name = family + "/" + label
                try:
                    # The passes are short: twice the repetitions.
                    got = run_benchmark(self.bench, "^%s(/|$)" % name, 2 * self.a.reps, self.a.timeout,
                                        self.a.smoke, self.inputs)
                    times[label] = got[name]["median"]
                    times[label + "_min"] = got[name]["min"]
                except (RuntimeError, TimeoutError, OSError, KeyError, ValueError) as exc:
                    times[label] = None
                    times[label + "_error"] = self.note_failure(name, exc)
                    break
            self.results[family] = times
            q, f = times.get("quarter"), times.get("full")
            growth = ratio_of(times.get("full_min"), times.get("quarter_min"))
            step = ratio_of(times.get("full_min"), times.get("half_min"))
            size = os.path.getsize(self.inp(stem + ".txt"))
            linear = growth is not None and not superlinear(growth, step)
            self.passes.append({
                "what": title,
                "quarter": fmt_time(q) if q else times.get("quarter_error", "-"),
                "half": fmt_time(times.get("half")) if times.get("half") else times.get("half_error", "-"),
                "full": fmt_time(f) if f else times.get("full_error", "-"),
                "rate": "%.0f MiB/s" % (size / MIB / f) if f else "-",
                "growth": fmt_growth(growth, step),
                "linear": verdict(linear, self.a.smoke),
            })

    # What the recovery journal writes per second of typing once its base is
    # written (eight keystrokes a second), in the whole mail text.
    def journal_row(self):
        if not self.have(self.bench):
            return
        name = "RecoveryTyping/full"
        print("%s ..." % name, file=sys.stderr, flush=True)
        try:
            got = run_benchmark(self.bench, "^%s(/|$)" % name, self.a.reps, self.a.timeout,
                                self.a.smoke, self.inputs)
            counters = got[name]["counters"]
            written = counters.get("written_per_typing_second")
            extra = counters.get("journal_rss_per_text")
        except (RuntimeError, TimeoutError, OSError, KeyError, ValueError) as exc:
            msg = self.note_failure(name, exc)
            self.rows.append({"what": "recovery journal, bytes written per second of typing", "ours": msg,
                              "peer": "", "peer_time": "", "ratio": "", "goal": "", "met": verdict(False, self.a.smoke),
                              "growth": "", "note": ""})
            return
        self.results[name] = got
        size = os.path.getsize(self.inp("mail.txt"))
        met = written is not None and written <= 64 * 1024
        self.rows.append({
            "what": "recovery journal: bytes written per second of typing (8 keys) after the base, %.0f MiB text"
                    % (size / MIB),
            "ours": "%.0f B" % written if written is not None else "-",
            "peer": "the whole-text copy it replaces", "peer_time": "%.0f MiB" % (size / MIB),
            "ratio": "", "goal": "<= 64 KiB", "met": verdict(met, self.a.smoke), "growth": "",
            "note": "memory the journal adds: %.4f x the text" % extra if extra is not None else ""})

    def undo_row(self):
        """Replace All of a 7-byte word in 200 MB, then Undo and Redo: peak
        at most 1.25 times the text, Undo and Redo each at most 1 s."""
        name = "ReplaceAll/undo_redo/200MB"
        try:
            got = run_benchmark(self.bench, "^%s(/|$)" % name, 1, self.a.timeout, self.a.smoke, self.inputs)
        except (RuntimeError, TimeoutError, OSError, KeyError, ValueError) as exc:
            self.note_failure(name, exc)
            return
        entry = got.get(name, {})
        c = entry.get("counters", {})
        undo, redo, peak = c.get("undo_seconds"), c.get("redo_seconds"), c.get("peak_over_text")
        ok = undo is not None and redo is not None and peak is not None and \
            undo <= 1.0 and redo <= 1.0 and peak <= 1.25
        self.rows.append({
            "what": "Replace All of a 7-byte word in %s (a match a KiB), then Undo and Redo" %
                    fmt_mib(c.get("bytes", 0)),
            "ours": fmt_time(entry.get("median")), "peer": "", "peer_time": "", "ratio": "",
            "goal": "peak <= 1.25 x the text, Undo and Redo each <= 1 s",
            "met": verdict(ok, self.a.smoke), "growth": "",
            "note": "Undo %s, Redo %s; peak RSS %.2f x the text" % (
                fmt_time(undo), fmt_time(redo), peak if peak is not None else float("nan")),
        })

    # The editor in Qt against QPlainTextEdit.
    def qt_rows(self):
        if not self.have(self.bench_qt):
            self.note_failure("vellora_bench_qt", "not built at " + self.bench_qt)
            return
        env_note = os.environ.get("QT_QPA_PLATFORM")
        if not env_note:
            os.environ["QT_QPA_PLATFORM"] = "offscreen"
        size = os.path.getsize(self.inp("mail.txt"))
        specs = [
            ("^Open/", "open (load, filter, WrapAll at 800 px, real Qt font) of the mail text",
             "Open/vellora", "Open/qplaintextedit", "QPlainTextEdit::setPlainText, decoded text",
             "ratio <= 0.5", lambda r: r <= 0.5),
            ("^Keystroke/", None, None, None, None, None, None),
            ("^Paint/", "one full paint, 1600 x 1000, mixed CJK text", "Paint/vellora",
             "Paint/qplaintextedit", "QPlainTextEdit painting the same lines", "ratio <= 0.8",
             lambda r: r <= 0.8),
            ("^PageDown/", "Page Down through the mail text, per page", "PageDown/vellora",
             "PageDown/qplaintextedit", "QPlainTextEdit Page Down", "ratio <= 0.9",
             lambda r: r <= 0.9),
            ("^Copy/", "Copy of the whole mail text to the clipboard (block, private type, UTF-8)",
             "Copy/vellora", "Copy/qplaintextedit", "QPlainTextEdit::copy, decoded text",
             "peak <= 3 x selection", lambda r: True),
            ("^Preview/", None, None, None, None, None, None),
        ]
        if not self.a.smoke:
            specs.append(("^OpenBig/", None, None, None, None, None, None))
        for pattern, title, ours, peer, peer_title, goal, ok in specs:
            print("%s ..." % pattern, file=sys.stderr, flush=True)
            try:
                # Paint and Page Down alternate with their peer. The opens do
                # not (an open's peak memory counts what the process holds,
                # and the peer's decoded text would be held then), nor do the
                # keystrokes (their floor is no rival, and its 64 MiB moves
                # would empty the caches before each keystroke).
                got = run_benchmark(self.bench_qt, pattern, self.a.reps, self.a.timeout * 3,
                                    self.a.smoke, self.inputs,
                                    interleave=pattern in ("^Paint/", "^PageDown/"))
            except (RuntimeError, TimeoutError, OSError, ValueError) as exc:
                msg = self.note_failure(pattern, exc)
                self.rows.append({"what": title or "keystroke", "ours": msg, "peer": "", "peer_time": "",
                                  "ratio": "", "goal": "", "met": verdict(False, self.a.smoke),
                                  "growth": "", "note": ""})
                continue
            self.results[pattern] = got
            if pattern == "^Keystroke/":
                self.keystroke_rows(got)
                self.utf8_rows(got, "Keystroke/vellora_utf8/", "Keystroke/vellora/",
                               [("end", "keystroke at the end, the mail in UTF-8"),
                                ("middle", "keystroke in the middle, the mail in UTF-8")])
                continue
            if pattern == "^OpenBig/":
                self.big_open_row(got)
                continue
            if pattern == "^Preview/":
                self.preview_rows(got)
                continue
            t, p = got.get(ours, {}).get("median"), got.get(peer, {}).get("median")
            ratio = t / p if t and p else None
            met = ratio is not None and ok(ratio)
            note = ""
            if pattern == "^Open/":
                t_min = got[ours].get("min")
                growth = ratio_of(t_min, got.get("Open/vellora/quarter", {}).get("min"))
                step = ratio_of(t_min, got.get("Open/vellora/half", {}).get("min"))
                peak = got[ours]["counters"].get("peak_rss")
                budget = 2.2 * size + 40 * MIB
                mem_ok = peak is not None and peak <= budget
                met = met and mem_ok
                note = "%s file; peak RSS %s (goal <= %s: %s), QPlainTextEdit %s" % (
                    fmt_mib(size), fmt_mib(peak), fmt_mib(budget), "met" if mem_ok else "missed",
                    fmt_mib(got.get(peer, {}).get("counters", {}).get("peak_rss")))
                if superlinear(growth, step) and not self.a.smoke:
                    met = False
            elif pattern == "^Copy/":
                growth = step = None
                c = got.get(ours, {}).get("counters", {})
                peak, selected = c.get("peak_over_before"), c.get("selected_bytes")
                met = peak is not None and selected and peak <= 3 * selected
                note = "%s selected; peak %s over the process before (%.2f x), %s kept after; " \
                       "QPlainTextEdit peak %s" % (
                           fmt_mib(selected), fmt_mib(peak), (peak or 0) / (selected or 1),
                           fmt_mib(c.get("kept_after")),
                           fmt_mib(got.get(peer, {}).get("counters", {}).get("peak_over_before")))
            else:
                growth = step = None
            if pattern == "^Open/":
                self.utf8_rows(got, "Open/vellora_utf8", "Open/vellora",
                               [("", "open with Wrap on, the mail in UTF-8")])
            elif pattern == "^Paint/":
                self.utf8_rows(got, "Paint/vellora_utf8", "Paint/vellora",
                               [("", "one full paint, the CJK text in UTF-8")])
            self.rows.append({"what": title, "ours": fmt_time(t), "peer": peer_title,
                              "peer_time": fmt_time(p), "ratio": fmt_ratio(ratio), "goal": goal,
                              "met": verdict(met, self.a.smoke),
                              "growth": fmt_growth(growth, step) if growth else "",
                              "note": note})

    def preview_rows(self, got):
        """Print preview's first page on screen: under a second for a text of
        22 MB, which the half of the mail input (32 MiB) is above. No peer:
        QPrintPreviewDialog draws every page before it shows one."""
        for label, key in (("quarter", "Preview/vellora/quarter"), ("half", "Preview/vellora/half"),
                           ("full", "Preview/vellora")):
            r = got.get(key, {})
            t = r.get("median")
            c = r.get("counters", {})
            judged = label == "half"
            met = t is not None and (t < 1.0 or not judged)
            self.rows.append({
                "what": "print preview, first page on screen, mail text (%s, %s, %s pages)" % (
                    label, fmt_mib(c.get("bytes")), int(c["pages"]) if "pages" in c else "?"),
                "ours": fmt_time(t), "peer": "", "peer_time": "", "ratio": "",
                "goal": "< 1 s" if judged else "",
                "met": verdict(met, self.a.smoke) if judged else "",
                "growth": "",
                "note": "held while open %s, peak RSS %s" % (fmt_mib(c.get("held_while_open")),
                                                              fmt_mib(c.get("peak_rss")))})

    def e2e_rows(self):
        """From the X event to the first pixels, the editor beside the stock
        QPlainTextEdit window, alternating, median and worst of all rounds."""
        for prog in (self.bench_e2e, self.stock, self.editor):
            if not self.have(prog):
                self.note_failure("e2e", "not built at " + prog)
                return
        for tool in ("Xvfb", "dbus-daemon"):
            if not shutil.which(tool):
                self.note_failure("e2e", "no " + tool)
                return
        out = os.path.join(self.build, "bench-results", "e2e.json")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        argv = [self.bench_e2e, "--vellora", self.editor, "--stock", self.stock,
                "--small", self.inp("mail-small.txt"), "--big", self.inp("mail.txt"),
                "--rounds", str(self.a.rounds), "--keys", "3", "--json", out]
        print("e2e ...", file=sys.stderr, flush=True)
        try:
            proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=self.a.timeout * 10, check=False)
            if proc.returncode != 0:
                raise RuntimeError("exit %d: %s" % (proc.returncode,
                                                    proc.stderr.decode(errors="replace").strip()[-2000:]))
            with open(out) as f:
                got = json.load(f)
        except subprocess.TimeoutExpired:
            self.note_failure("e2e", TimeoutError("more than %d s" % (self.a.timeout * 10)))
            return
        except (RuntimeError, OSError, ValueError) as exc:
            self.note_failure("e2e", exc)
            return
        self.results["e2e"] = got
        rows = got["rows"]

        def med(key):
            return rows.get(key, {}).get("median")

        def worst(key):
            return rows.get(key, {}).get("worst")

        size = os.path.getsize(self.inp("mail.txt"))
        peer_small = med("qplaintextedit/key_small_file")
        floor = med("memmove_floor/big_start")
        # The in-process floor of the Qt benchmark, when it ran in this run.
        in_process = self.results.get("^Keystroke/", {}).get("Keystroke/memmove_floor/start", {}).get("median")
        start_goal = floor + peer_small if floor and peer_small else None
        specs = [
            ("start → first paint, no file", "start_no_file", "ratio <= 1.0", None),
            ("start → first paint, small file (%.0f KiB)" % (os.path.getsize(self.inp("mail-small.txt")) / 1024),
             "start_small_file", "ratio <= 1.0", None),
            ("keystroke, small file", "key_small_file", "ratio <= 1.0", None),
            ("keystroke at the end of the mail text (%s)" % fmt_mib(size), "key_big_end", "ratio <= 1.0", None),
            ("keystroke at the start of the mail text (%s)" % fmt_mib(size), "key_big_start",
             "<= tail move + QPlainTextEdit's small-file keystroke", start_goal),
            ("Page Down in the mail text", "page_down_big", "", None),
            ("open of the mail text → first paint", "start_big_file", "", None),
        ]
        for title, key, goal, limit in specs:
            t, p = med("vellora/" + key), med("qplaintextedit/" + key)
            ratio = t / p if t and p else None
            if limit is not None:
                met = t is not None and t <= limit
            elif goal:
                met = ratio is not None and ratio <= 1.0
            else:
                met = None
            note = "worst %s, QPlainTextEdit worst %s; %d rounds of %s" % (
                fmt_time(worst("vellora/" + key)), fmt_time(worst("qplaintextedit/" + key)), got["rounds"],
                "one start" if key.startswith("start") else "%d presses" % got["keys"])
            if limit is not None:
                note += "; the tail's move alone after the same pause %s (in process, warm: %s), goal %s" % (
                    fmt_time(floor), fmt_time(in_process), fmt_time(limit))
            self.rows.append({"what": "end to end: " + title, "ours": fmt_time(t),
                              "peer": "QPlainTextEdit window", "peer_time": fmt_time(p),
                              "ratio": fmt_ratio(ratio), "goal": goal,
                              "met": "" if met is None else verdict(met, False), "growth": "", "note": note})
        sleepy = med("qplaintextedit_sleep/key_small_file")
        added = sleepy - peer_small if sleepy and peer_small else None
        self.rows.append({
            "what": "end to end: calibration, QPlainTextEdit sleeping %d ms in its key handler" % got["calibrate_ms"],
            "ours": "", "peer": "QPlainTextEdit window", "peer_time": fmt_time(sleepy), "ratio": "",
            "goal": "", "met": "", "growth": "",
            "note": "%s more than without the sleep (%+.2f ms off the sleep); windows %s and %s" % (
                fmt_time(added), (added * 1e3 - got["calibrate_ms"]) if added else float("nan"),
                got.get("window_vellora"), got.get("window_qplaintextedit"))})

    def utf8_rows(self, got, ours, big5, places):
        """The same text in UTF-8 against Big5: at most 1.5 times."""
        for where, title in places:
            t = got.get(ours + where, {}).get("median")
            b = got.get(big5 + where, {}).get("median")
            ratio = t / b if t and b else None
            self.rows.append({"what": title, "ours": fmt_time(t), "peer": "the same in Big5",
                              "peer_time": fmt_time(b), "ratio": fmt_ratio(ratio), "goal": "ratio <= 1.5",
                              "met": verdict(ratio is not None and ratio <= 1.5, self.a.smoke),
                              "growth": "", "note": ""})

    def keystroke_rows(self, got):
        for where in ("start", "middle", "end"):
            t = got.get("Keystroke/vellora/" + where, {}).get("median")
            floor = got.get("Keystroke/memmove_floor/" + where, {}).get("median")
            if where == "end":
                goal, met = "<= 30 us", t is not None and t <= 30e-6
            else:
                goal, met = "<= 2 x floor", t is not None and floor and t <= 2 * floor
            self.rows.append({"what": "keystroke at the %s, wrap on (OnChar, hints, re-wrap, repaint)" % where,
                              "ours": fmt_time(t), "peer": "memmove of the same tail",
                              "peer_time": fmt_time(floor),
                              "ratio": fmt_ratio(t / floor if t and floor else None), "goal": goal,
                              "met": verdict(met, self.a.smoke), "growth": "", "note": ""})


    def big_open_row(self, got):
        """The open of the 1.5 GB text: at most 4 s, and a peak of at most
        1.3 times the file."""
        entry = got.get("OpenBig/vellora", {})
        t = entry.get("median")
        counters = entry.get("counters", {})
        size = os.path.getsize(self.inp("mail-big.txt")) if os.path.exists(self.inp("mail-big.txt")) else 0
        peak = counters.get("peak_rss")
        added = counters.get("peak_over_before")
        mem_ok = peak is not None and size and peak <= 1.3 * size
        # The reads alone, in File Open's 512-byte pieces: what the open
        # cannot go below.
        floor = got.get("OpenBig/read_512_byte_pieces", {}).get("median")
        # The rest of the open: the filter, the wrap and the first paint.
        after = got.get("OpenBig/after_the_reads", {}).get("median")
        self.rows.append({
            "what": "open of the 1.5 GB text (%s lines), wrap on" % (
                "%.1f M" % (counters["lines"] / 1e6) if counters.get("lines") else "?"),
            "ours": fmt_time(t), "peer": "the 512-byte reads alone (the floor)" if floor else "",
            "peer_time": fmt_time(floor), "ratio": fmt_ratio(t / floor if t and floor else None),
            "goal": "<= 4 s, peak <= 1.3 x the file",
            "met": verdict(t is not None and t <= 4.0 and mem_ok, self.a.smoke),
            "growth": "",
            "note": "%s file; peak RSS %s (%s), of which the open added %s; the open after its "
                    "reads (filter, wrap, first paint) %s" % (
                        fmt_mib(size), fmt_mib(peak), "met" if mem_ok else "missed", fmt_mib(added),
                        fmt_time(after)),
        })


def machine():
    info = {"nproc": os.cpu_count(), "machine": platform.machine(), "kernel": platform.release()}
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    info["cpu"] = line.split(":", 1)[1].strip()
                    break
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemTotal"):
                    info["memory"] = "%.1f GiB" % (int(line.split()[1]) / (1 << 20))
                    break
    except OSError:
        pass
    return info


def table(rows, cols, heads):
    out = ["| " + " | ".join(heads) + " |", "|" + "|".join("---" for _ in heads) + "|"]
    for r in rows:
        out.append("| " + " | ".join(str(r.get(c, "")) for c in cols) + " |")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--inputs", required=True)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--timeout", type=int, default=180, help="seconds a process may run")
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--only", choices=("commands", "passes", "qt", "e2e"), action="append")
    ap.add_argument("--rounds", type=int, default=7, help="rounds of the end-to-end benchmark")
    args = ap.parse_args()
    load_before = os.getloadavg()
    r = Runner(args)
    only = set(args.only or ("commands", "passes", "qt", "e2e"))
    if args.smoke:
        only.discard("e2e")
    if "commands" in only:
        r.commands()
    if "qt" in only:
        r.qt_rows()
    if "e2e" in only:
        r.e2e_rows()
    if "passes" in only:
        r.passes_table()
        r.journal_row()

    m = machine()
    m["load_before"], m["load_after"] = load_before, os.getloadavg()
    text = ["Machine: %s, %s CPUs (nproc), %s memory, Linux %s; load average %.1f before, %.1f after"
            % (m.get("cpu", "?"), m["nproc"], m.get("memory", "?"), m["kernel"],
               m["load_before"][0], m["load_after"][0]), ""]
    if r.rows:
        text.append(table(r.rows, ["what", "ours", "peer", "peer_time", "ratio", "goal", "met", "growth",
                                   "note"],
                          ["measurement", "Vellora", "compared with", "its time", "ratio", "goal", "met",
                           "growth full/quarter (x2: full/half)", "notes"]))
        text.append("")
    if r.passes:
        text.append(table(r.passes, ["what", "quarter", "half", "full", "rate", "growth", "linear"],
                          ["whole-text pass (headless, 640 px)", "quarter (16 MiB)", "half (32 MiB)",
                           "full (64 MiB)", "rate at full size", "growth full/quarter (x2: full/half)",
                           "linear (x2 <= %g)" % STEP_LIMIT]))
    out = "\n".join(text)
    print(out)
    # The smoke test must not overwrite the figures of a real run.
    results_dir = os.path.join(os.path.abspath(args.build),
                               "bench-results-smoke" if args.smoke else "bench-results")
    os.makedirs(results_dir, exist_ok=True)
    with open(os.path.join(results_dir, "table.md"), "w") as f:
        f.write(out + "\n")
    with open(os.path.join(results_dir, "results.json"), "w") as f:
        json.dump({"machine": m, "results": r.results, "rows": r.rows, "passes": r.passes}, f, indent=1)
    if r.failures:
        print("\nfailed:\n  " + "\n  ".join(r.failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
