#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets: every file in its
# place, the installed programs finding their library, `corvo --help` and `corvedit --help`
# from the installed copies, a program compiled against the installed corvo.h with
# `pkg-config --cflags --libs corvo`, the desktop entry, AppStream metainfo, MIME type and
# manual pages valid.
#
#   check_install.sh BUILD_DIR BINDIR LIBDIR DATADIR MANDIR INCLUDEDIR APP_ID VERSION [EXTRA_CXXFLAGS]
set -euo pipefail
build="$1" bindir="$2" libdir="$3" datadir="$4" mandir="$5" includedir="$6" app="$7" version="$8"
extra="${9:-}"

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in "$bindir/corvo" "$bindir/corvedit" "$libdir/corvedit/corvedit" "$libdir/libcorvo.so" \
    "$libdir/libcorvo.so.0" "$libdir/libcorvo.so.$version" "$includedir/corvo.h" "$libdir/pkgconfig/corvo.pc" \
    "$datadir/applications/$app.desktop" "$datadir/metainfo/$app.metainfo.xml" "$datadir/mime/packages/$app.xml" \
    "$datadir/icons/hicolor/scalable/apps/$app.svg" "$mandir/man1/corvo.1.gz" "$mandir/man1/corvedit.1.gz"; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  # The PNG header holds the width and height as big-endian 32-bit numbers at bytes 16 and 20.
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "the ${size}x${size} icon has another size"
done

# The library carries its SONAME; corvedit is reached through the link in bindir, and the
# plug-in folder is the program's own.
readelf -d "$prefix/$libdir/libcorvo.so.$version" | grep -q 'SONAME.*\[libcorvo\.so\.0\]' || fail "libcorvo has no SONAME libcorvo.so.0"
[ "$(readlink -f "$prefix/$bindir/corvedit")" = "$(readlink -f "$prefix/$libdir/corvedit/corvedit")" ] ||
  fail "$bindir/corvedit does not lead to the program in $libdir/corvedit"
for program in "$bindir/corvo" "$libdir/corvedit/corvedit"; do
  found="$(ldd "$prefix/$program" | awk '$1 == "libcorvo.so.0" {print $3}')"
  [ "$(readlink -f "$found")" = "$(readlink -f "$prefix/$libdir/libcorvo.so.0")" ] ||
    fail "$program finds libcorvo.so.0 at '$found', not in the installed $libdir"
done

# The installed corvo, run from an empty folder with no build tree in sight.
work="$prefix/work"
mkdir "$work"
(cd "$work" && "$prefix/$bindir/corvo" --help >help.txt) || fail "the installed corvo --help failed"
grep -q '^Usage: corvo \[OPTIONS\] SUBCOMMAND' "$work/help.txt" || fail "unexpected help: $(head -3 "$work/help.txt")"
[ "$("$prefix/$bindir/corvo" --version)" = "corvo $version" ] || fail "corvo --version is not $version"
# corvedit answers --help and --version without a display.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/$bindir/corvedit" --help >corvedit-help.txt) ||
  fail "the installed corvedit --help failed"
grep -q '^Usage: corvedit \[OPTIONS\] \[FILE\]' "$work/corvedit-help.txt" || fail "unexpected corvedit help"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/$bindir/corvedit" --version)" = "corvedit $version" ] ||
  fail "corvedit --version is not $version"

# A program built against the installed header and library, found through pkg-config.
cat >"$work/hello.cpp" <<'PROGRAM'
#include <corvo.h>
#include <cstdio>
int main() {
  unsigned char out[8] = {};
  if (ParseASM("LDA #$1234", out) != 0) return 1;
  unsigned char image[4] = {out[1], out[2], out[3], 0};
  char line[CORVO_MAX_LINE];
  uint32_t offset = 0;
  set_mapping(0x20);
  set_aflag(0);  // a 16-bit accumulator: the immediate takes two bytes
  Disassemble(image, sizeof image, &offset, 1, line);
  std::puts(line);
  return offset == 3 ? 0 : 2;
}
PROGRAM
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion corvo)" = "$version" ] || fail "pkg-config does not give corvo $version"
# shellcheck disable=SC2046,SC2086
"${CXX:-c++}" -std=c++20 $extra "$work/hello.cpp" -o "$work/hello" $(pkg-config --cflags --libs corvo) \
  -Wl,-rpath,"$(pkg-config --variable=libdir corvo)" || fail "hello.cpp does not build against the installed corvo"
[ "$("$work/hello")" = "$(printf '008000:\t\tA93412\t\t\tLDA #$1234')" ] || fail "hello printed '$("$work/hello")'"

# What desktops and software centres read.
appstreamcli validate --no-net --pedantic "$prefix/$datadir/metainfo/$app.metainfo.xml" >/dev/null ||
  fail "appstreamcli refuses the metainfo: $(appstreamcli validate --no-net "$prefix/$datadir/metainfo/$app.metainfo.xml")"
grep -q "<release version=\"$version\"" "$prefix/$datadir/metainfo/$app.metainfo.xml" || fail "the metainfo's release is not $version"
desktop-file-validate "$prefix/$datadir/applications/$app.desktop" || fail "desktop-file-validate refuses the desktop entry"
grep -qx 'Exec=corvedit %f' "$prefix/$datadir/applications/$app.desktop" || fail "the desktop entry does not pass the file"
grep -qx 'MimeType=application/vnd.nintendo.snes.rom;application/x-corvedit-project;' \
  "$prefix/$datadir/applications/$app.desktop" || fail "the desktop entry does not declare the ROM and project types"
# The MIME database built from the installed package alone knows the project file by its name
# and by its first bytes.
mime="$prefix/$datadir/mime"
# (With the prefix as the data folders it has no note to make about the search path.)
errors="$(XDG_DATA_DIRS="$prefix/$datadir" XDG_DATA_HOME="$prefix/$datadir" update-mime-database "$mime" 2>&1)" ||
  fail "update-mime-database refuses $app.xml: $errors"
[ -z "$errors" ] || fail "update-mime-database: $errors"
grep -q ':application/x-corvedit-project:\*\.cvj$' "$mime/globs2" || fail "the MIME database has no *.cvj glob"
grep -q 'application/x-corvedit-project' "$mime/magic" || fail "the MIME database has no magic for the project file"
for page in corvo corvedit; do
  warnings="$(zcat "$prefix/$mandir/man1/$page.1.gz" | groff -man -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
echo "check_install: installed into a temporary prefix; corvo and corvedit run, hello.cpp builds and runs, metadata valid"
