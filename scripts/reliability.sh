#!/bin/sh
# The slow half of `make test`, after the main build's tests:
#   1. the unit tests and the editor built again with AddressSanitizer and
#      UndefinedBehaviorSanitizer (gcc) and run, leaks checked: the tests,
#      then the real program (its main, the global application object, the
#      Qt backend) driven from start to exit on an X server of its own
#      (tests/session/drive_editor.py);
#   2. the fuzz targets built with clang and libFuzzer, each run from its
#      seed corpus (fuzz/corpus/<name>/) for a bounded time;
#   3. the report written from what ran (scripts/reliability_report.sh).
# Any failed test, crash, leak, sanitizer report or exit status other than 0
# fails the run; every step still runs, so the report shows all of them.
#
# Settings (environment): JOBS (default: the number of processors),
# FUZZ_SECONDS (30 per target), ASAN_BUILD (build-asan), FUZZ_BUILD
# (build-fuzz), MAIN_BUILD (build: where `make test` left its results),
# RESULTS (build-reliability), REPORT ($RESULTS/RELIABILITY.md; "-" for
# none; docs/RELIABILITY.md to renew the committed one), WERROR (ON:
# warnings are errors).
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
MAIN_BUILD=${MAIN_BUILD:-build}
RESULTS=${RESULTS:-build-reliability}
WERROR=${WERROR:-ON}

rm -rf "$RESULTS"
mkdir -p "$RESULTS/fuzz"
RESULTS=$(cd "$RESULTS" && pwd)
REPORT=${REPORT:-$RESULTS/RELIABILITY.md}
TIMINGS="$RESULTS/timings.tsv"
: >"$TIMINGS"
failed=""

now() { date +%s; }
# step NAME COMMAND...: runs the command, its output to $RESULTS/NAME.log,
# and notes its time and status.
step() {
    name=$1
    shift
    echo "== $name"
    t0=$(now)
    "$@" >"$RESULTS/$name.log" 2>&1
    rc=$?
    printf '%s\t%s\t%s\n' "$name" "$(($(now) - t0))" "$rc" >>"$TIMINGS"
    if [ "$rc" -ne 0 ]; then
        echo "   FAILED (exit $rc); the end of $RESULTS/$name.log:"
        tail -n 40 "$RESULTS/$name.log" | sed 's/^/   | /'
        failed="$failed $name"
    fi
    return "$rc"
}

# ---- 1. unit tests under the sanitizers
# Leaks are errors; an undefined behaviour report stops the program
# (-fno-sanitize-recover); the large files are left to the main build.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The Qt backend's own tests stay in the main build; the editor session
# below runs the backend under the sanitizers.
if step asan-configure cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DVELLORA_SANITIZE=ON \
        -DVELLORA_QT=ON -DVELLORA_QT_TESTS=OFF -DVELLORA_BENCH=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="$WERROR" &&
    step asan-build cmake --build "$ASAN_BUILD" -j "$JOBS"; then
    step asan-tests ctest --test-dir "$ASAN_BUILD" -LE large --output-on-failure -j "$JOBS" \
        --output-junit "$RESULTS/asan-junit.xml"
    step editor-session python3 tests/session/drive_editor.py "$ASAN_BUILD/src/app/vellora" \
        "$RESULTS/editor-session"
fi
unset ASAN_OPTIONS UBSAN_OPTIONS

# ---- 2. fuzz targets
if step fuzz-configure cmake -S . -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DVELLORA_FUZZ=ON -DVELLORA_QT=OFF -DVELLORA_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="$WERROR" &&
    step fuzz-build cmake --build "$FUZZ_BUILD" -j "$JOBS" --target vellora_fuzzers; then
    for seeds in fuzz/corpus/*/; do
        target=$(basename "$seeds")
        program="$FUZZ_BUILD/fuzz/fuzz_$target"
        work="$RESULTS/fuzz/$target"
        mkdir -p "$work/corpus" "$work/artifacts"
        if [ ! -x "$program" ]; then
            echo "== fuzz-$target: no program $program"
            printf '%s\t0\t127\n' "fuzz-$target" >>"$TIMINGS"
            failed="$failed fuzz-$target"
            continue
        fi
        # New inputs go to the scratch corpus first; the seeds are only read.
        step "fuzz-$target" "$program" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=3072 \
            -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$ROOT/$seeds"
        cp "$RESULTS/fuzz-$target.log" "$work/log"
        for crash in "$work"/artifacts/*; do
            [ -e "$crash" ] || continue
            echo "   failing input: $crash (a new finding goes into $seeds as a regression case)"
        done
    done
fi

# ---- 3. the report
if [ "$REPORT" != "-" ]; then
    sh scripts/reliability_report.sh "$RESULTS" "$MAIN_BUILD" >"$REPORT.new" && mv "$REPORT.new" "$REPORT"
    echo "== report: $REPORT"
fi

if [ -n "$failed" ]; then
    echo "reliability: FAILED:$failed (logs in $RESULTS)"
    exit 1
fi
echo "reliability: all passed"
