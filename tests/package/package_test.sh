#!/bin/sh
# The Debian package as a user gets it: built by CPack from the build tree,
# checked by lintian (no errors), its desktop entry by desktop-file-validate
# and its AppStream file by appstreamcli, then unpacked with dpkg -x into a
# scratch root where the installed programs run, the man pages format without
# a warning, the catalogues are found and the bash completion completes.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/vellora_*.deb)
[ -f "$deb" ] || fail "no .deb"
echo "built $(basename "$deb")"

dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(dpkg-deb -f "$deb" Depends)"
lintian --fail-on error "$deb" || fail "lintian reports errors"

root="$tmp/root"
dpkg -x "$deb" "$root"
u="$root/usr"
for f in bin/vellora bin/vellora-tool share/applications/vellora.desktop \
         share/metainfo/io.github.vellora.Vellora.metainfo.xml \
         share/icons/hicolor/scalable/apps/vellora.svg \
         share/man/man1/vellora.1.gz share/man/man1/vellora-tool.1.gz \
         share/bash-completion/completions/vellora-tool share/doc/vellora/copyright; do
    [ -e "$u/$f" ] || fail "the package lacks /usr/$f"
done
for px in 16 24 32 48 64 128 256; do
    [ -e "$u/share/icons/hicolor/${px}x$px/apps/vellora.png" ] || fail "no ${px}px icon"
done
for lang in zh_TW zh_CN ja ko; do
    [ -e "$u/share/locale/$lang/LC_MESSAGES/vellora.mo" ] || fail "no $lang catalogue"
done

desktop-file-validate "$u/share/applications/vellora.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$u/share/metainfo/io.github.vellora.Vellora.metainfo.xml" || fail "appstreamcli validate"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$u/bin/vellora" --version)
[ "$version" = "vellora $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] || fail "vellora --version gave '$version'"
"$u/bin/vellora-tool" --help | grep -q '^usage:$' || fail "vellora-tool --help"

# The installed catalogues, found beside the installed programs.
LANGUAGE=ja LANG=C.UTF-8 "$u/bin/vellora-tool" --help | grep -q '^使い方:$' || fail "no Japanese from the installed vellora-tool"
LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL= "$u/bin/vellora" --help | grep -q '顯示此說明並結束' ||
    fail "no Traditional Chinese from the installed vellora"
LANG=C LANGUAGE=ja "$u/bin/vellora" --help | grep -q 'show this help and exit' || fail "not English under LANG=C"

for page in "$u"/share/man/man1/*.1.gz; do
    out=$(MANWIDTH=80 MANPAGER=cat LANG=C.UTF-8 man --warnings -l "$page" 2>"$tmp/man.err") || fail "man -l $page"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "man -l $page warns"; }
    echo "$out" | grep -q '^NAME' || fail "$page has no NAME section"
    echo "$out" | grep -q '^SYNOPSIS' || fail "$page has no SYNOPSIS section"
done

# The completion completes a command, an option and an encoding.
complete_words() {
    bash -c '. /usr/share/bash-completion/bash_completion
             . "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             _vellora_tool vellora-tool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
             echo "${COMPREPLY[*]}"' complete "$u/share/bash-completion/completions/vellora-tool" "$@"
}
[ "$(complete_words vellora-tool wr)" = wrap ] || fail "completion of a command: '$(complete_words vellora-tool wr)'"
[ "$(complete_words vellora-tool wrap --col)" = --columns ] || fail "completion of an option"
[ "$(complete_words vellora-tool unwrap --encoding s)" = sjis ] || fail "completion of an encoding"
echo "package ok"
