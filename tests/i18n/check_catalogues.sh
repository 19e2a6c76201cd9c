#!/bin/sh
# Every text the sources mark for translation (gathered afresh, as
# scripts/update-po.sh gathers it) has a translation that is neither empty
# nor fuzzy in every po/<lang>.po; a lacking text is printed whole, with the
# source line that shows it. The peer tools are gettext's own.
set -e
src=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xgettext msgmerge msgattrib git; do
    command -v $tool >/dev/null || { echo "check_catalogues: $tool is missing" >&2; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$src/scripts/update-po.sh" --pot "$tmp/vellora.pot"
status=0
count=0
for po in "$src"/po/*.po; do
    count=$((count + 1))
    msgmerge --quiet --no-fuzzy-matching "$po" "$tmp/vellora.pot" -o "$tmp/merged.po"
    msgattrib --no-wrap --untranslated --no-obsolete "$tmp/merged.po" > "$tmp/lacking.po"
    msgattrib --no-wrap --only-fuzzy --no-obsolete "$tmp/merged.po" >> "$tmp/lacking.po"
    if grep -q '^msgid' "$tmp/lacking.po"; then
        echo "po/$(basename "$po") lacks these texts (run scripts/update-po.sh and translate them):"
        cat "$tmp/lacking.po"
        status=1
    fi
done
[ "$count" -ge 4 ] || { echo "check_catalogues: expected the four catalogues in po/, found $count"; exit 1; }
exit $status
