#!/bin/sh
# Checks every systemd unit the build makes for installation with systemd-analyze verify:
# usage UNIT_FOLDER TYX_PROGRAM.
# The units start the installed program; the built one stands in for it, so the check needs no
# installation. verify ends with 0 even on an unknown key or a bad value, so any word from it fails.
# Ends with 77 (skipped) where systemd-analyze is not installed.
set -eu
units=$1
program=$2
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for unit in "$units"/*.service; do
    sed "s|^ExecStart=[^ ]*/tyx |ExecStart=$program |" "$unit" >"$work/${unit##*/}"
done
said=$(systemd-analyze verify "$work"/*.service 2>&1) || { echo "$said"; exit 1; }
[ -z "$said" ] || { echo "$said"; exit 1; }
echo "verified: $(cd "$work" && echo *.service)"
