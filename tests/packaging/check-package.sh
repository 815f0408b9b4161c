#!/usr/bin/env bash
# Checks the Debian package that scripts/package makes from the build tree given as $1.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deb=$(BUILD_DIR="$build" OUT_DIR="$work/out" "$src/scripts/package")
version=$(sed -n 's/^project(Scrivolant VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(basename "$deb")" = "scrivolant_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"

# The files: program, engine module, data, desktop integration, documentation.
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/scrivolant ./usr/lib/scrivolant/scrivolant_webengine.so
  ./usr/share/scrivolant/Languages/English.svl ./usr/share/scrivolant/Languages/Deutsch.svl
  ./usr/share/scrivolant/Proglanguages/C++.xml ./usr/share/scrivolant/filetypes.xml
  ./usr/share/scrivolant/Help/English/spelling.html ./usr/share/scrivolant/Help/Deutsch/spelling.html
  ./usr/share/applications/scrivolant.desktop ./usr/share/icons/hicolor/scalable/apps/scrivolant.svg
  ./usr/share/mime/packages/scrivolant.xml ./usr/share/metainfo/org.scrivolant.Scrivolant.metainfo.xml
  ./usr/share/man/man1/scrivolant.1.gz ./usr/share/doc/scrivolant/copyright ./usr/share/doc/scrivolant/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/scrivolant.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" <<<"$files" || fail "missing $f"; done
if grep -E '_tests$|/bench_|\.o$|CMakeFiles|/usr/local' <<<"$files"; then fail "build-tree files in the package"; fi
dpkg-deb -c "$deb" | awk '$2 != "root/root" {print; bad=1} END {exit bad}' || fail "files not owned by root"

# Control data: dependencies found in the binaries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6core6 libhunspell-1.7-0 libqscintilla2-qt6 libpugixml1v5 libqt6webenginewidgets6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = scrivolant ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"

root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.scrivolant.Scrivolant.metainfo.xml" || fail "appstream data"
desktop-file-validate "$root/usr/share/applications/scrivolant.desktop" || fail "desktop entry"
# Each own type of the desktop entry and the AppStream data is defined by the MIME file.
for type in $(grep -ho 'application/x-scrivolant-[a-z-]*' "$root/usr/share/applications/scrivolant.desktop" \
                "$root/usr/share/metainfo/org.scrivolant.Scrivolant.metainfo.xml" | sort -u); do
  grep -q "type=\"$type\"" "$root/usr/share/mime/packages/scrivolant.xml" || fail "MIME type $type not defined"
done

# The manual page names the options and every environment variable the program reads.
man=$(zcat "$root/usr/share/man/man1/scrivolant.1.gz")
grep -q 'new\\-instance' <<<"$man" || fail "manual page lacks --new-instance"
for var in $(grep -rhoE 'qEnvironmentVariable(IsEmpty|IsSet)?\("[A-Z_]+"|qgetenv\("[A-Z_]+"' "$src/src" | grep -oE '"[A-Z_]+"' | tr -d '"' | sort -u); do
  grep -qF "$var" <<<"$man" || fail "manual page lacks $var"
done
if command -v groff >/dev/null; then
  warnings=$(zcat "$root/usr/share/man/man1/scrivolant.1.gz" | groff -man -Tutf8 -ww -z 2>&1) || true
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi

# Installed under a prefix, the program finds its data there and fills the user's folder from it.
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home" \
  QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
  "$root/usr/bin/scrivolant" --new-instance >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -f "$home/data/Scrivolant/Help/English/spelling.html" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$home/data/Scrivolant/Languages/English.svl" ] || { fail "installed program did not fill its data folder"; cat "$work/run.log" >&2; }
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

# lintian: no errors (its warnings are listed for the record).
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" | tee "$work/lintian.txt" || true
  if grep -q '^E:' "$work/lintian.txt"; then fail "lintian errors"; fi
else
  fail "lintian is not installed"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed: $deb"
