#!/usr/bin/env bash
# Builds the Debian package from the build, installs it with apt-get, runs the
# installed tool and the installed program (on Xvfb), removes the package and
# checks that none of its files are left. Needs root; skips without it.
#   package_roundtrip.sh BUILD_DIR SMOKE_WINDOW_SCRIPT
set -euo pipefail
build=$(readlink -f "$1")
smoke=$(readlink -f "$2")
skip=77

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the package test installs and removes a Debian package and needs root (run as root, as CI does)."
    exit $skip
fi
if dpkg-query -W -f='${Status}' vellumark 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIPPED: a vellumark package is installed on this machine; this test would remove it."
    exit $skip
fi
# One run at a time on a machine shared by several builds.
exec 9> /tmp/vellumark-package-test.lock
flock 9

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=600 vellumark \
            > /dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"
(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$work/cpack.log")"
deb="$work/pkg/vellumark_${version}_amd64.deb"
[ -f "$deb" ] || fail "expected $deb; cpack made: $(ls "$work/pkg")"

depends=$(dpkg-deb -f "$deb" Depends)
# pocketsphinx-en-us: without the English model every spin says "Context scoring is off".
for p in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6svg6 libc6 libstdc++6 pocketsphinx-en-us; do
    [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p: $depends"
done
description=$(dpkg-deb -f "$deb" Description)
[[ "$description" != *";"* ]] || fail "the description shows a CMake list separator: $description"
[[ "$description" == *"vellumark-cli."* ]] || fail "the description is cut short: $description"
[[ "$(dpkg-deb -f "$deb" Maintainer)$(dpkg-deb -f "$deb" Homepage)" != *example.com* ]] \
    || fail "the package names an example.com address"
command -v lintian > /dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors: $(grep '^E: ' "$work/lintian.log")"
fi
echo "lintian: $(grep -c '^W: ' "$work/lintian.log") warnings, no errors"
dpkg-deb -c "$deb" | grep -q ' ./usr/share/vellumark/Words.mdb$' || fail "the package holds no Words.mdb"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" > "$work/apt.log" 2>&1 \
    || fail "apt-get install: $(tail -20 "$work/apt.log")"
installed=1
mapfile -t files < <(dpkg -L vellumark)

export HOME="$work/home" XDG_DATA_HOME="$work/data"
[ "$(command -v vellumark-cli)" = /usr/bin/vellumark-cli ] || fail "vellumark-cli is not on the PATH"
out=$(/usr/bin/vellumark-cli synonyms happy) || fail "vellumark-cli synonyms happy failed"
[ -n "$out" ] || fail "the installed tool finds no synonyms of happy"
echo "vellumark-cli synonyms happy: $(echo "$out" | wc -l) synonyms ($(echo "$out" | head -3 | paste -sd, -), ...)"
[ -f "$work/data/vellumark/Words.mdb" ] || fail "the installed tool made no per-user copy"
man -w vellumark-cli > /dev/null || fail "man vellumark-cli is not found"
# The installed tool finds the English model its package depends on: a spin judges words in context.
printf 'The quick dog ran home because the road was icy.\n' > "$work/article.txt"
mkdir -p "$work/spun"
/usr/bin/vellumark-cli spin --count 2 --out "$work/spun" "$work/article.txt" > "$work/spin.log" 2>&1 \
    || fail "vellumark-cli spin failed: $(tail -5 "$work/spin.log")"
! grep -q "Context scoring is off" "$work/spin.log" || fail "the installed tool spins without its model: $(cat "$work/spin.log")"

SMOKE_DATA_HOME="$work/gui-data" "$smoke" /usr/bin/vellumark || fail "the installed program did not show its window"
[ -f "$work/gui-data/vellumark/Words.mdb" ] || fail "the installed program made no per-user copy"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=600 vellumark > "$work/apt.log" 2>&1 \
    || fail "apt-get remove: $(tail -20 "$work/apt.log")"
installed=0
left=()
for f in "${files[@]}"; do
    # Shared folders (/usr, /usr/share/icons/...) stay; the package's own files and folders must go.
    if [ -e "$f" ] && { [ ! -d "$f" ] || [[ "$f" == */vellumark ]]; }; then
        left+=("$f")
    fi
done
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
if dpkg-query -W -f='${Status}' vellumark 2>/dev/null | grep -q "install ok installed"; then
    fail "dpkg still lists vellumark as installed"
fi
echo "The package installed, ran and was removed without leftovers (${#files[@]} paths checked)."
