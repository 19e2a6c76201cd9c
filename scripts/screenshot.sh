#!/bin/sh
# Renders the editor's main window to a PNG: a wrapped Simplified Chinese
# (GB) document with Japanese and English in it and a selection, above a
# wrapped Korean (KSC) document with Hanja, Japanese and English and the
# caret between two characters. Each legacy encoding holds only some of the
# scripts, hence the two windows.
#
#   sh scripts/screenshot.sh [out.png] [build-folder]
#
# It draws on Qt's offscreen platform; with XVFB=1 it runs on an X server
# of its own (xvfb-run) instead.
set -e
OUT="${1:-vellora-screenshot.png}"
BUILD="${2:-build}"
case "$OUT" in
    /*) ;;
    *) OUT="$(pwd)/$OUT" ;;
esac
cd "$(dirname "$0")/.."
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target test_gui >/dev/null
# The settings the run writes stay out of the user's own.
CONFIG="$(mktemp -d)"
trap 'rm -rf "$CONFIG"' EXIT
run() {
    XDG_CONFIG_HOME="$CONFIG" VELLORA_SCREENSHOT="$OUT" "$@" \
        "$BUILD/tests/test_gui" --gtest_filter='QtScreenshot.*' --gtest_brief=1
}
if [ "${XVFB:-0}" = 1 ]; then
    run env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24"
else
    run env QT_QPA_PLATFORM=offscreen
fi
echo "wrote $OUT"
