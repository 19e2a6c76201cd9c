#!/bin/sh
# Renders the drawings to the PNG files kept beside them: the toolbar images
# at 16, 24, 32 and 48 pixels (scales 1, 1.5, 2 and 3), the icon at the sizes
# of the desktop's icon theme. The 16-pixel icon has its own pixel drawing;
# the larger sizes come from the 32 x 32 drawing.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG.
set -e
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
mkdir -p png/toolbar png/icon
for svg in toolbar/*.svg; do
    name=$(basename "$svg" .svg)
    for px in 16 24 32 48; do
        rsvg-convert -w $px -h $px "$svg" -o "png/toolbar/$name-$px.png"
    done
done
rsvg-convert -w 16 -h 16 icon/vellora-16.svg -o png/icon/vellora-16.png
for px in 24 32 48 64 128 256; do
    rsvg-convert -w $px -h $px icon/vellora.svg -o "png/icon/vellora-$px.png"
done
