#!/bin/sh
# Writes the reliability report (Markdown, on standard output) from the last
# run: the results folder of scripts/reliability.sh and the JUnit file the
# main build's ctest wrote (make test).
#   sh scripts/reliability_report.sh [RESULTS] [MAIN_BUILD] > REPORT.md
set -eu
cd "$(dirname "$0")/.."
RESULTS=${1:-build-reliability}
MAIN_BUILD=${2:-build}
exec python3 - "$RESULTS" "$MAIN_BUILD" <<'PY'
import glob, os, re, sys, time
import xml.etree.ElementTree as ET

results, main_build = sys.argv[1], sys.argv[2]

def junit(path):
    """[(name, status, seconds, output)] from a ctest JUnit file, or None."""
    if not os.path.exists(path):
        return None
    cases = []
    for tc in ET.parse(path).getroot().iter("testcase"):
        out = tc.findtext("system-out") or ""
        status = tc.get("status", "")
        if tc.find("failure") is not None:
            status = "failed"
        elif status == "notrun" or tc.find("skipped") is not None:
            status = "skipped"
        elif status == "run":
            status = "passed"
        # A parameterised test's name ends with its parameter's bytes.
        name = re.sub(r"\s+# GetParam\(\).*$", "", tc.get("name") or "")
        cases.append((name, status, float(tc.get("time") or 0), out))
    return cases

def tally(cases):
    if cases is None:
        return "not run"
    n = {s: sum(1 for c in cases if c[1] == s) for s in ("passed", "failed", "skipped")}
    text = "%d passed, %d failed" % (n["passed"], n["failed"])
    if n["skipped"]:
        text += ", %d skipped" % n["skipped"]
    return text

def held(cases):
    if not cases:
        return "not run"
    if any(c[1] == "failed" for c in cases):
        return "**FAILED**"
    if all(c[1] == "skipped" for c in cases):
        return "skipped"
    return "held"

def skip_reason(out):
    m = re.search(r"Skipped\s*\n?(.*)", out)
    return m.group(1).strip() if m else ""

timings = {}
tpath = os.path.join(results, "timings.tsv")
if os.path.exists(tpath):
    for line in open(tpath):
        name, secs, rc = line.rstrip("\n").split("\t")
        timings[name] = (int(secs), int(rc))

def when(name):
    return "%d s" % timings[name][0] if name in timings else "-"

main = junit(os.path.join(main_build, "ctest-junit.xml"))
asan = junit(os.path.join(results, "asan-junit.xml"))
everything = main if main is not None else (asan or [])

p = print
p("# Reliability")
p()
p("What is tried against the promise that no byte the user wrote is lost or changed behind")
p("their back, and what held in the last run. Written by `scripts/reliability_report.sh` from")
p("the last `make test` (main build, then `scripts/reliability.sh`); `make reliability-report`")
p("renews this file.")
p()
ran = os.path.getmtime(tpath) if os.path.exists(tpath) else time.time()
p("Last run: %s, %d processors." % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime(ran)), len(os.sched_getaffinity(0))))
p()

# ---------------------------------------------------------------- summary
fuzz_rows = []
for seeds in sorted(glob.glob("fuzz/corpus/*/")):
    target = os.path.basename(seeds.rstrip("/"))
    log = os.path.join(results, "fuzz", target, "log")
    text = open(log, errors="replace").read() if os.path.exists(log) else ""
    stat = dict(re.findall(r"stat::(\w+):\s*(\d+)", text))
    done = re.findall(r"#(\d+)\s+DONE\s+cov: (\d+) ft: (\d+) corp: (\d+)/", text)
    inited = re.findall(r"INITED cov: (\d+) ft: (\d+) corp: (\d+)/", text)
    rc = timings.get("fuzz-" + target, (0, None))[1]
    if rc is None:
        result = "not run"
    elif rc == 0:
        result = "held"
    else:
        m = re.search(r"check failed: .*\n\s*(.*)", text) or re.search(r"ERROR: (?:AddressSanitizer|LeakSanitizer|libFuzzer): ([^\n]*)", text) \
            or re.search(r"runtime error: ([^\n]*)", text)
        result = "**FAILED**: %s" % (m.group(1).strip() if m else "exit %d" % rc)
    src = "fuzz/fuzz_%s.cpp" % target
    what = ""
    if os.path.exists(src):
        lines = []
        for line in open(src):
            if not line.startswith("//"):
                break
            lines.append(line[2:].strip())
        what = " ".join(lines)
        what = what.split(". ")[0].rstrip(".") + "."
    fuzz_rows.append((target, what, len(os.listdir(seeds)),
                      stat.get("number_of_executed_units", "-"), when("fuzz-" + target),
                      done[-1][1] if done else "-", inited[-1][0] if inited else "-",
                      done[-1][3] if done else "-", result))

faults = []   # (test, operation line, status)
for name, status, secs, out in everything:
    for line in re.findall(r"^\[ faults \] (.*)$", out, re.M):
        faults.append((name, line, status))
fault_tests = [c for c in everything if "[ faults ]" in c[3]]
points = sum(int(m) for _, l, _ in faults for m in re.findall(r": (\d+) allocations?", l))

FILE_FAULT = re.compile(r"^(FullDisk|SizeLimit|Cases/ReadOnlyOfTheUser|Cases/GoneBeforeTheRead|SaveSafety)\.|"
                        r"CliTest\.AReadOnlyTargetIsRefused|FileIoTest\.(FileBeyond|ReadError|FileVanishing|"
                        r"FileThat|OpenOf|OpenMissing|OpenThrough)")
file_faults = [c for c in everything if FILE_FAULT.search(c[0])]
large = [c for c in everything if c[0].startswith("LargeFile.")]

p("| Check | What is tried | Time | Result |")
p("|---|---|---|---|")
p("| Unit tests, main build | every test of `ctest` (%s) | - | %s |" % (tally(main), held(main)))
p("| Unit tests under ASan + UBSan | the same tests built by gcc with `-fsanitize=address,undefined`, "
  "leaks checked, large files left out (%s) | build %s, run %s | %s |"
  % (tally(asan), when("asan-build"), when("asan-tests"), held(asan)))
session_log = os.path.join(results, "editor-session.log")
session_text = open(session_log, errors="replace").read() if os.path.exists(session_log) else ""
session_runs = len(re.findall(r"^== ", session_text, re.M))
session_rc = timings.get("editor-session", (0, None))[1]
p("| The editor under ASan + UBSan | the real program (its `main`, the global application object, "
  "the Qt backend) on Xvfb, %d runs from start to exit: typing, opening a Big5 file, the encoding "
  "switch, Save As, printing to PDF, the preview, UUENCODE and UUDECODE, File > Exit and closing "
  "the window, with unsaved text answered No; each must exit with status 0, no sanitizer report | %s | %s |"
  % (session_runs, when("editor-session"),
     "not run" if session_rc is None else "held" if session_rc == 0 else "**FAILED**"))
fuzz_result = "not run" if not fuzz_rows else (
    "**FAILED**" if any("FAILED" in r[-1] for r in fuzz_rows) else
    "held" if all(r[-1] == "held" for r in fuzz_rows) else "not run")
p("| Fuzz targets (libFuzzer + ASan + UBSan) | %d targets from their seed corpora | build %s, runs %s | %s |"
  % (len(fuzz_rows), when("fuzz-build"),
     "%d s" % sum(timings.get("fuzz-" + r[0], (0, 0))[0] for r in fuzz_rows), fuzz_result))
p("| Allocation faults | %d operations, %d allocation points, each made to fail in turn | - | %s |"
  % (len(faults), points, held(fault_tests)))
p("| File faults | %d tests: full disk, size limit, read-only files and folders, links, vanished files | - | %s |"
  % (len(file_faults), held(file_faults)))
p("| Large files | %d tests: a 1 GiB file edited and saved; 2^31 - 1 bytes opened, 2^31 refused | %s | %s |"
  % (len(large), "%.0f s" % sum(c[2] for c in large) if large else "-", held(large)))
p()

# ---------------------------------------------------------------- fuzzing
p("## Fuzz targets")
p()
p("Each target runs for a bounded time from `fuzz/corpus/<target>/` (new inputs go to a scratch")
p("corpus); a crash, a leak, a sanitizer report or a failed check stops it and fails the run.")
p()
p("| Target | What it checks | Seeds | Inputs run | Time | Edges covered (seeds → end) | Corpus at end | Result |")
p("|---|---|---|---|---|---|---|---|")
for t, what, seeds, runs, secs, cov, cov0, corp, result in fuzz_rows:
    p("| `%s` | %s | %d | %s | %s | %s → %s | %s | %s |" % (t, what, seeds, runs, secs, cov0, cov, corp, result))
if not fuzz_rows:
    p("| - | no fuzz run | | | | | | |")
p()

# ---------------------------------------------------------- allocation faults
p("## Allocation faults")
p()
p("Each operation runs once to learn how many allocations it attempts, then once for every k with")
p("the k-th failing (`MemTest::FailNth`); each run checks that nothing changed (or the stated")
p("partial result), that the invariants hold and that no block is left behind.")
p()
p("| Test | Operation and allocation points | Result |")
p("|---|---|---|")
for name, line, status in faults:
    p("| `%s` | %s | %s |" % (name, line.replace("|", "\\|"), "held" if status == "passed" else status))
if not faults:
    p("| - | not run | |")
p()

# ---------------------------------------------------------------- file faults
p("## File faults")
p()
p("Real faults: a tmpfs of a few pages in a mount namespace of a child (full disk, no room for a")
p("new file), `RLIMIT_FSIZE` in a child, files and folders made read-only for an unprivileged user")
p("(a child that drops the superuser's rights), symbolic links, files gone between the dialog and")
p("the read. Each checks the old file byte for byte, the message shown and the modified flag.")
p()
p("| Test | Result |")
p("|---|---|")
for name, status, secs, out in file_faults:
    extra = " (%s)" % skip_reason(out) if status == "skipped" and skip_reason(out) else ""
    p("| `%s` | %s%s |" % (name, "held" if status == "passed" else status, extra))
if not file_faults:
    p("| - | not run |")
p()

# ---------------------------------------------------------------- large files
p("## Large files")
p()
p("Label `large` (`ctest -L large`), in the main build only.")
p()
p("| Test | What ran | Time | Result |")
p("|---|---|---|---|")
for name, status, secs, out in large:
    lines = re.findall(r"^\[ large \] (.*)$", out, re.M)
    what = "; ".join(lines) if lines else skip_reason(out)
    p("| `%s` | %s | %.0f s | %s |" % (name, what, secs, "held" if status == "passed" else status))
if not large:
    p("| - | not run | | |")
p()

def first_failure(out):
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if re.search(r"Failure|check failed|ERROR: |runtime error", line):
            more = lines[i + 1].strip() if i + 1 < len(lines) else ""
            return (line.strip() + (" - " + more if more else ""))
    return ""

failures = [("main build", c) for c in (main or []) if c[1] == "failed"] + \
           [("sanitizers", c) for c in (asan or []) if c[1] == "failed"]
if failures:
    p("## Failed")
    p()
    p("| Run | Test | First report |")
    p("|---|---|---|")
    for run, (name, status, secs, out) in failures:
        p("| %s | `%s` | %s |" % (run, name, first_failure(out).replace("|", "\\|")[:160]))
    p()

skipped = [c for c in (asan or []) + (main or []) if c[1] == "skipped"]
if skipped:
    p("## Skipped")
    p()
    seen = set()
    for name, status, secs, out in sorted(skipped):
        if name not in seen:
            seen.add(name)
            p("- `%s`: %s" % (name, skip_reason(out) or "skipped"))
    p()
PY
