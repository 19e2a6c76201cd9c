#!/bin/sh
# Starts the editor from a build folder.
BUILD="${1:-build}"
if [ ! -x "$BUILD/src/app/vellora" ]; then
    echo "vellora: the editor is not built yet (only the libraries and tests are)."
    exit 0
fi
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
    echo "vellora: no display; run it on a desktop, or under Xvfb: xvfb-run -a make run"
    exit 1
fi
exec "$BUILD/src/app/vellora"
