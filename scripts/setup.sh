#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need.
# Does nothing when everything is already there.
set -e
PKGS="cmake g++ make pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev \
sharutils fonts-wqy-microhei python3 clang libclang-rt-14-dev unrtf xvfb xauth librsvg2-bin \
poppler-utils libx11-dev pandoc xdotool"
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
