#!/usr/bin/env bash
# Checks the Debian package: its dependencies, its file list once unpacked into a temporary
# root, lintian's verdict when lintian is installed, and that the unpacked program starts the
# demo station from an unrelated folder.
# usage: tests/package/check_package.sh velk_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng libc6 libstdc++; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/velk usr/bin/velk-tncsim usr/share/velk/MAPLIST.VLK usr/share/velk/MAPS \
         usr/share/velk/SYSTEM usr/share/velk/README usr/share/velk/demo \
         usr/share/applications/velk.desktop usr/share/icons/hicolor/scalable/apps/velk.svg \
         usr/share/man/man1/velk.1.gz usr/share/man/man1/velk-tncsim.1.gz \
         usr/share/doc/velk/copyright usr/share/doc/velk/changelog.gz; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"
zcat "$root/usr/share/man/man1/velk.1.gz" | grep -q '^\.TH VELK 1' || fail "the manual page has no title"
zcat "$root/usr/share/man/man1/velk-tncsim.1.gz" | grep -q '^\.TH VELK-TNCSIM 1' ||
  fail "the simulator's manual page has no title"
grep -q '^Exec=velk$' "$root/usr/share/applications/velk.desktop" || fail "the desktop entry does not start velk"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/velk.desktop"
fi
# Debian's own checks: no error and no warning (the informational tags are left alone).
if command -v lintian >/dev/null; then
  tags=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
  [ -z "$tags" ] || fail "lintian reports:
$tags"
fi

# The unpacked program finds its distributed files beside it, whatever the folder it starts in.
mkdir -p "$work/elsewhere"
printf 'wait 3\ntext %s\n' "$work/screen.txt" > "$work/script"
(cd "$work/elsewhere" && env -u VELK_DATA -u VELK_HOME "$root/usr/bin/velk" --demo --headless \
   --home "$work/home" --script "$work/script") || fail "the installed velk --demo did not run"
[ -s "$work/home/MAPLIST.VLK" ] || fail "the demo station directory got no map list"
grep -q 'QX3AB-9' "$work/screen.txt" || fail "the demo screen does not show its callsign"
echo "package check: $(basename "$deb") is whole"
