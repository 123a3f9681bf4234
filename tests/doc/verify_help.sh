#!/bin/sh
# Checks the shipped user help: usage MAN_FOLDER BIN_FOLDER.
# Every man page formats without a warning from groff; in the help page of the built program folder,
# every "#anchor" link names an id of the page and every picture exists beside it.
# Ends with 77 (skipped) where groff is not installed.
set -eu
man=$1
bin=$2
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
failed=0
for page in "$man"/*.1; do
    said=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$said" ] || { echo "${page##*/}: $said"; failed=1; }
done
help=$bin/tyx-help.html
[ -f "$help" ] || { echo "missing: $help"; exit 1; }
ids=$(grep -o 'id="[^"]*"' "$help" | sed 's/^id="//; s/"$//')
for anchor in $(grep -o 'href="#[^"]*"' "$help" | sed 's/^href="#//; s/"$//'); do
    echo "$ids" | grep -qxF "$anchor" || { echo "no id for the link #$anchor"; failed=1; }
done
for picture in $(grep -o '<img src="[^"]*"' "$help" | sed 's/^<img src="//; s/"$//'); do
    [ -f "$bin/$picture" ] || { echo "missing picture: $picture"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "checked: $(cd "$man" && echo *.1) and $help"
exit "$failed"
