#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need;
# with the argument "run", only what building and running the editor needs.
# Does nothing when everything is already there.
set -e
RUN_PKGS="cmake g++ make pkg-config qt6-base-dev libuchardet-dev libicu-dev fonts-wqy-microhei gettext \
qt6-translations-l10n"
# The package test checks the .deb with lintian, desktop-file-validate and
# appstreamcli, and reads its man pages and completion (man-db, bash-completion).
# The tests drive the real editor on an X server of their own (xvfb, xauth,
# xdotool, xclip); the end-to-end benchmark drives it with XTest and watches
# it with X DAMAGE (libxtst-dev, libxdamage-dev), the programs on a session
# bus of its own (dbus-daemon). The Qt tests draw with the DejaVu and
# WenQuanYi faces (tests/gui/fonts.conf), and once more with every font of
# the machine, Noto CJK and colour emoji included, as a CJK desktop has them.
PKGS="$RUN_PKGS libgtest-dev libgmock-dev libbenchmark-dev \
sharutils python3 clang libclang-rt-14-dev unrtf xvfb xauth xdotool xclip librsvg2-bin \
poppler-utils libx11-dev libxtst-dev libxdamage-dev dbus-daemon pandoc time \
fonts-dejavu-core fonts-dejavu-extra fonts-noto-cjk fonts-noto-color-emoji \
lintian desktop-file-utils appstream man-db bash-completion"
[ "${1:-}" = run ] && PKGS="$RUN_PKGS"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $missing
