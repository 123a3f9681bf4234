#!/bin/sh
# Installs the build into a temporary prefix and checks what the desktop and a user find there: the
# programs, their files in share/tyx, menu entries that validate, the report file types, icons, help,
# man pages, the copyright file and the service unit; then the installed programs start from there, with
# TYX_HOME unset, reading a per-user copy of the installed read-only TYX.INI. Usage: BUILD_FOLDER.
set -eu
build=$1
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

missing=
for file in bin/tyx bin/tyxconnect bin/tyxrender share/tyx/TYX.LNG share/tyx/TYX.INI share/tyx/tyx-help.html \
    share/applications/tyx.desktop share/applications/tyxconnect.desktop share/mime/packages/tyx.xml \
    share/icons/hicolor/scalable/apps/tyx.svg share/icons/hicolor/scalable/apps/tyxconnect.svg \
    share/man/man1/tyx.1.gz share/man/man1/tyxconnect.1.gz share/man/man1/tyxrender.1.gz \
    share/doc/tyx/README.md share/doc/tyx/copyright share/doc/tyx/examples/demo.tyx \
    lib/systemd/system/tyx-console.service; do
    [ -f "$prefix/$file" ] || missing="$missing $file"
done
[ -z "$missing" ] || { echo "not installed:$missing"; exit 1; }

desktop-file-validate "$prefix"/share/applications/*.desktop
# Debian's machine-readable copyright file, readable by all and written by its owner only.
copyright=$prefix/share/doc/tyx/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -qx 'Files: \*' "$copyright" && grep -q '^Copyright: .' "$copyright" && grep -q '^License: ' "$copyright" ||
    { echo "the copyright file is not in the machine-readable form"; exit 1; }
[ "$(stat -c %a "$copyright")" = 644 ] || { echo "the copyright file's mode is not 0644"; exit 1; }
update-mime-database "$prefix/share/mime"
[ "$(grep -c 'application/x-tyx-' "$prefix/share/mime/globs2")" -eq 2 ] || { echo "report types not known"; exit 1; }
grep -q "^ExecStart=$prefix/bin/tyx " "$prefix/lib/systemd/system/tyx-console.service" ||
    { echo "the unit does not start the installed program"; exit 1; }

chmod 444 "$prefix/share/tyx/TYX.INI"
unset TYX_HOME
export HOME=$work XDG_CONFIG_HOME=$work/config TMP=$work/tmp TEMP=$work/tmp QT_QPA_PLATFORM=offscreen
mkdir "$TMP"
demo=$prefix/share/doc/tyx/examples/demo.tyx
"$prefix/bin/tyxrender" "$demo" "$work/page1.png"
[ -s "$work/page1.png" ] || { echo "tyxrender wrote no page"; exit 1; }

"$prefix/bin/tyx" "$demo" >"$work/tyx.out" 2>&1 &
pid=$!
# The viewer copies TYX.INI while it starts; once the copy is there it is given two seconds more to open
# the report (a sanitized build starts slowly).
for _ in $(seq 60); do
    [ -f "$XDG_CONFIG_HOME/tyx/TYX.INI" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.5
done
sleep 2
kill -0 "$pid" 2>/dev/null || { echo "the installed viewer ended:"; cat "$work/tyx.out"; exit 1; }
cmp -s "$prefix/share/tyx/TYX.INI" "$XDG_CONFIG_HOME/tyx/TYX.INI" || { echo "no per-user TYX.INI"; exit 1; }
echo "installed and started from $prefix"
