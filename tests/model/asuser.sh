#!/usr/bin/env bash
# asuser.sh <test binary> <argument>...: where the tests run as root, runs the
# binary with its arguments once more at uid 65534 (nobody), so that the rows
# of a test that differ by user run both ways. That user reaches only what
# every user may enter, and the build tree may lie in a folder that root
# alone enters (a clone in /root): the binary, and the files the environment
# names for it (LSAN's suppressions, the fonts' configuration), are copied
# into a folder of root's under /tmp that every user may read and none but
# root may change, and the user is given a HOME, TMPDIR and XDG_RUNTIME_DIR of
# its own in it. The rest of the environment stays behind. Exits 77, a skip,
# where the tests run as a user already or setpriv is missing.
set -euo pipefail
binary=$1
shift
if [ "$(id -u)" != 0 ]; then
  echo "skipped: the tests run as a user already"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "skipped: setpriv is not installed (Debian package util-linux)"
  exit 77
fi
uid=65534

place=$(mktemp -d /tmp/vx-asuser-XXXXXX)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
install -m 755 "$binary" "$place/test"
mkdir -m 700 "$place/user" "$place/user/tmp" "$place/user/runtime"
chown -R "$uid:$uid" "$place/user"

environment=(PATH="$PATH" HOME="$place/user" TMPDIR="$place/user/tmp" XDG_RUNTIME_DIR="$place/user/runtime")
for name in QT_QPA_PLATFORM ASAN_OPTIONS UBSAN_OPTIONS; do
  if [ -n "${!name:-}" ]; then
    environment+=("$name=${!name}")
  fi
done
if [ -n "${FONTCONFIG_FILE:-}" ]; then
  install -m 644 "$FONTCONFIG_FILE" "$place/fonts.conf"
  environment+=(FONTCONFIG_FILE="$place/fonts.conf")
fi
if [ -n "${LSAN_OPTIONS:-}" ]; then
  options=$LSAN_OPTIONS
  if [[ ":$options" =~ :suppressions=([^:]*) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$place/lsan.supp"
    options=${options/suppressions=${BASH_REMATCH[1]}/suppressions=$place/lsan.supp}
  fi
  environment+=(LSAN_OPTIONS="$options")
fi

echo "as uid $uid: $binary $*"
status=0
setpriv --reuid="$uid" --regid="$uid" --clear-groups env -i "${environment[@]}" "$place/test" "$@" || status=$?
exit "$status"
