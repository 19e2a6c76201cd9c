#!/bin/sh
# The real editor on an X server of its own (Xvfb, the xcb platform), driven
# with xdotool and xclip: the command line, a file named on it, Find in a
# Shift JIS mail (the trail byte of katakana A is not an A), the primary
# selection both ways, and the warning before saving over a changed file.
#
#   sh tests/x11/real_program.sh BUILD-FOLDER
set -u
BUILD="$(cd "$1" && pwd)"
VELLORA="$BUILD/src/app/vellora"
for tool in Xvfb xdotool xclip iconv; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
WORK="$(mktemp -d)"
XPID=""
VPID=""
cleanup() {
    [ -n "$VPID" ] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/vellora.log" ] && cat "$WORK/vellora.log"
    exit 1
}

# The command line, without a display.
"$VELLORA" --version | grep -q '^vellora 1\.' || fail "--version"
"$VELLORA" --help | grep -q '^usage: vellora' || fail "--help"
"$VELLORA" -reverse 2>/dev/null && fail "-reverse is not an option of the editor"
[ $? -eq 2 ] || fail "an unknown option exits 2"

# An X server with a display number it picks itself.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Settings]\nDetectOnOpen=1\n' >"$XDG_CONFIG_HOME/vellora.ini"

# A Shift JIS mail: katakana A (0x83 0x41) right before an A.
printf '山田様\nいつもお世話になっております。先日お送りいただいた見積書を社内で検討いたしました。\nアA\n' |
    iconv -f UTF-8 -t CP932 >"$WORK/-mail.txt"
cd "$WORK" || exit 1
"$VELLORA" -- -mail.txt >"$WORK/vellora.log" 2>&1 &
VPID=$!
timeout 20 xdotool search --sync --name "Vellora" >/dev/null || fail "no window"
sleep 1

# Find "A" (Match Case on): the selection is the real A; once the dialog is
# closed, typing replaces it.
xdotool key ctrl+f; sleep 0.5
xdotool type A; xdotool key alt+c Return; sleep 0.5
xdotool key Escape; sleep 0.3
[ "$(xclip -o -selection primary)" = "A" ] || fail "the found match is not the primary selection"
xdotool type Z; xdotool key ctrl+s; sleep 0.7
tail -c 5 "$WORK/-mail.txt" | od -An -tx1 | grep -q '0a 83 41 5a 0a' || fail "Find matched the trail byte: $(tail -c 5 "$WORK/-mail.txt" | od -An -tx1)"

# The middle button pastes another program's primary selection.
printf 'PRIM' | xclip -selection primary -i; sleep 0.3
xdotool mousemove 40 70 click 2; sleep 0.5
xdotool key ctrl+s; sleep 0.7
grep -q PRIM "$WORK/-mail.txt" || fail "the middle button pasted nothing"

# Another program changes the file: Save asks, and No keeps its bytes.
sleep 1.1
echo theirs >>"$WORK/-mail.txt"
xdotool type q; xdotool key ctrl+s; sleep 0.7
xdotool key n; sleep 0.5
tail -n1 "$WORK/-mail.txt" | grep -q '^theirs$' || fail "Save wrote over the changed file"
echo "PASS"
