#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr and checks the layout:
# every file in its place, the desktop entry, metainfo and man pages valid, and
# the installed tool working from there on a fresh user's own database copy.
#   install_layout.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr > "$work/install.log"
usr="$work/root/usr"
app=org.vellumark.Vellumark

for f in bin/vellumark bin/vellumark-cli; do
    [ -x "$usr/$f" ] || fail "$f is missing or not executable"
done
for f in share/vellumark/Words.mdb share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app.svg share/man/man1/vellumark-cli.1.gz share/man/man1/vellumark.1.gz \
         share/doc/vellumark/copyright share/doc/vellumark/changelog.gz; do
    [ -s "$usr/$f" ] || fail "$f is missing or empty"
done
cmp -s "$build/bin/Words.mdb" "$usr/share/vellumark/Words.mdb" || fail "the installed Words.mdb is not the build's"
[ ! -e "$usr/bin/Words.mdb" ] || fail "Words.mdb is installed beside the program"

# The validators print nothing for a clean file; warnings count as failures.
out=$(desktop-file-validate --no-hints "$usr/share/applications/$app.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml" > "$work/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qx "Exec=vellumark %F" "$usr/share/applications/$app.desktop" || fail "Exec does not take %F"
grep -qx "MimeType=text/plain;text/rtf;" "$usr/share/applications/$app.desktop" || fail "MimeType"
grep -qx "Icon=$app" "$usr/share/applications/$app.desktop" || fail "the icon is not the installed one"
for page in vellumark-cli vellumark; do
    gzip -t "$usr/share/man/man1/$page.1.gz" || fail "man page $page is not gzip-compressed"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 > "$work/$page.txt")
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    zgrep -q "@PROJECT_VERSION@" "$usr/share/man/man1/$page.1.gz" && fail "man page $page: version not filled in"
done
grep -q "db upgrade" "$work/vellumark-cli.txt" || fail "the man page does not explain db upgrade"
# Every command and option of the tool's usage is in its man page (groff may print - as a minus sign).
for option in import-wordnet meanings selected-only every-meaning no-context lm spread match-case protect-stored; do
    grep -qE "(^|[^[:alnum:]])([-‐−]{1,2}|)$option([^[:alnum:]-]|$)" "$work/vellumark-cli.txt" \
        || fail "the man page does not describe $option"
done

# The installed tool, run from the DESTDIR as a new user: it makes the user's
# copy from share/vellumark and never writes the installed file.
export HOME="$work/home" XDG_DATA_HOME="$work/data"
sum=$(sha256sum < "$usr/share/vellumark/Words.mdb")
"$usr/bin/vellumark-cli" --version | grep -qE '^vellumark-cli [0-9]+\.[0-9]+\.[0-9]+$' || fail "vellumark-cli --version"
# Help and version need no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/vellumark" --version \
    | grep -qE '^vellumark [0-9]+\.[0-9]+\.[0-9]+$' || fail "vellumark --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/vellumark" --help \
    | grep -q "^Usage: vellumark \[options\] \[FILE...\]" || fail "vellumark --help"
[ -n "$("$usr/bin/vellumark-cli" synonyms happy)" ] || fail "the installed tool finds no synonyms of happy"
[ -f "$work/data/vellumark/Words.mdb" ] || fail "no per-user copy in $work/data/vellumark"
"$usr/bin/vellumark-cli" db add happy zzvellumarktest > /dev/null || fail "db add on the user's copy"
"$usr/bin/vellumark-cli" synonyms happy | grep -qx zzvellumarktest || fail "the added synonym is not there"
[ "$(sha256sum < "$usr/share/vellumark/Words.mdb")" = "$sum" ] || fail "the installed Words.mdb was written"
echo "The install layout is complete and valid."
