#!/bin/sh
# Checks every systemd unit the build makes for installation with systemd-analyze verify:
# usage UNIT_FOLDER TYX_PROGRAM.
# The units start the installed program; the built one stands in for it, so the check needs no
# installation. verify ends with 0 even on an unknown key or a bad value, so any word from it fails.
# Each unit's sandbox must also keep the exposure systemd-analyze security gives it at 1.5 or below
# (its threshold counts in tenths), where that systemd-analyze can rate a unit file offline.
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
if systemd-analyze --help 2>/dev/null | grep -q -e --threshold; then
    for unit in "$work"/*.service; do
        rated=$(systemd-analyze security --offline=yes --threshold=15 "$unit" 2>&1) || { echo "$rated"; exit 1; }
    done
fi
echo "verified: $(cd "$work" && echo *.service)"
