#!/bin/sh
# Gathers the texts a person reads from the sources into po/vellora.pot and
# merges them into each language's catalogue (po/<lang>.po), where a new text
# arrives untranslated and a changed one marked fuzzy. Then translate the
# empty and fuzzy entries (and drop the "fuzzy" mark): ctest -R Catalogue
# names every text a catalogue still lacks.
#
# A text is found where the code marks it: N_("...") in a table, NC_(context,
# "...") for one with a context, and the argument of AfxTr, QtTr, CliError
# and CliUsageError. Needs gettext's xgettext and msgmerge.
#
#   scripts/update-po.sh            writes po/vellora.pot, merges every po/<lang>.po
#   scripts/update-po.sh --pot OUT  only gathers the texts, into OUT
set -e
pot=po/vellora.pot
[ "${1:-}" = --pot ] && pot=$(realpath -m "$2")
cd "$(dirname "$0")/.."
files=$(git ls-files 'src/*.cpp' 'src/*.h' | grep -v '^src/framework/headless/')
# shellcheck disable=SC2086
xgettext --language=C++ --from-code=UTF-8 --sort-by-file --add-comments=TRANSLATORS: \
    --keyword=N_ --keyword=NC_:1c,2 --keyword=AfxTr --keyword=QtTr \
    --keyword=CliError --keyword=CliUsageError \
    --flag=CliError:1:c-format --flag=CliUsageError:1:c-format \
    --package-name=vellora --msgid-bugs-address=nobody@invalid \
    -o "$pot" $files
[ "${1:-}" = --pot ] && exit 0
for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/vellora.pot
done
