#!/bin/sh
# The benchmarks, side by side with the tools a user would pick instead:
#
#     scripts/bench.sh [--reps N] [--rounds N] [--only commands|passes|qt|e2e]
#
# Installs what is missing, builds the programs optimised (RelWithDebInfo, as `make` does) in
# $BUILD (default build-bench), makes the inputs in $BUILD/bench-inputs once
# (deterministic, about 550 MB), runs everything and prints the table of
# medians and ratios; the table also goes to $BUILD/bench-results/.
set -e
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build-bench}"
JOBS="${JOBS:-$(nproc)}"

sh scripts/setup.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORA_BENCH=ON >/dev/null
targets=""
for t in vellora-tool vellora_bench vellora_bench_qt vellora vellora_bench_e2e vellora_bench_e2e_stock; do
    if cmake --build "$BUILD" --target help 2>/dev/null | grep -q "\.\.\. $t\$"; then
        targets="$targets $t"
    fi
done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" --target $targets
python3 scripts/bench_inputs.py "$BUILD/bench-inputs"
# The 1.5 GB text for the large open: the mail 23 times (about 22 M lines).
big="$BUILD/bench-inputs/mail-big.txt"
want=$(( $(stat -c %s "$BUILD/bench-inputs/mail.txt") * 23 ))
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne "$want" ]; then
    for i in $(seq 23); do cat "$BUILD/bench-inputs/mail.txt"; done > "$big"
fi
# The in-process Qt rows run offscreen; the end-to-end benchmark starts its
# own X server and sets the platform of the programs it starts.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec python3 bench/bench_run.py --build "$BUILD" --inputs "$BUILD/bench-inputs" "$@"
