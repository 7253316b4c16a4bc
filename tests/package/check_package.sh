#!/usr/bin/env bash
# Checks the install rules and the Debian package of a built tree: what
# `cmake --install` puts where, the desktop entry, the package's metadata
# and lintian's verdict, then runs the packaged vistrel, unpacked into a
# throwaway root, in a private X server until its window is closed.
# Usage: check_package.sh BUILD_DIR VIEWER_TESTS
set -euo pipefail

build=$1
viewer_tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected="bin/vistrel
share/applications/vistrel.desktop
share/doc/vistrel/changelog.Debian.gz
share/doc/vistrel/copyright
share/icons/hicolor/scalable/apps/vistrel.svg
share/man/man1/vistrel.1.gz"
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"
desktop-file-validate "$work/prefix/share/applications/vistrel.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l "$work/prefix/share/man/man1/vistrel.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man warns about the manual page: $man_warnings"

echo "== cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/vistrel_*.deb)
echo "$(basename "$deb")"
control=$(dpkg-deb -f "$deb")
echo "$control" | grep -E '^(Package|Version|Section|Depends):'
for field in 'Package: vistrel' 'Section: graphics' 'Priority: optional'; do
    echo "$control" | grep -qx "$field" || fail "the control file lacks '$field'"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libglfw3 libc6 libstdc++6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

echo "== lintian"
lintian --allow-root --fail-on error --suppress-tags initial-upload-closes-no-bugs "$deb" ||
    fail "lintian reports errors"

echo "== the packaged viewer"
dpkg-deb -x "$deb" "$work/root"
VISTREL_UNDER_TEST=$work/root/usr/bin/vistrel "$viewer_tests" \
    --gtest_filter='Viewer.OpensOne800By600WindowTitledVistrel:Viewer.FirstFrameShowsTheSceneAtRest:Viewer.CloseButtonEndsTheProgramWithStatusZero:Cases/ViewerStartup.*'
echo "package ok"
