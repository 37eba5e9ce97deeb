#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet (through
# sudo when not root); does nothing when all are there, so a set-up machine needs no network.
# Says in one line what it installs; apt's own output is shown only when apt fails.
# Usage: scripts/install_packages.sh PACKAGE...
set -euo pipefail
missing=()
find_missing() {
  missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
find_missing "$@"
[ ${#missing[@]} -eq 0 ] && exit 0
# The set-ups of two build folders may install at once, and apt-get update does not wait for
# another one's lock: they take turns, and the later one installs only what is still missing.
# The lock is the user's own file in a folder of theirs in the shared temporary folder, which
# no other user may write or open: one who made those names first, linked them elsewhere or left
# them open to others cannot stop, stall or redirect this set-up, which then installs without
# the lock.
source "$(dirname "$0")/take_lock.sh"
lock_dir=${TMPDIR:-/tmp}/zaumolta-install-$(id -u)
lock=$lock_dir/packages.lock
only_mine() { [ "$(stat -L -c %u "$1")" = "$(id -u)" ] && (((8#$(stat -L -c %a "$1") & 8#$2) == 0)); }
umask_was=$(umask)
umask 077
waited=0
mkdir -p "$lock_dir" 2>/dev/null || true
if [ -L "$lock_dir" ] || [ ! -d "$lock_dir" ] || ! only_mine "$lock_dir" 022; then
  echo "install_packages.sh: installing without a lock: $lock_dir is not this user's alone" >&2
elif ! { exec 8>>"$lock"; } 2>/dev/null; then
  echo "install_packages.sh: installing without a lock: cannot open $lock" >&2
elif ! only_mine /dev/fd/8 077; then
  exec 8>&-
  echo "install_packages.sh: installing without a lock: $lock is not this user's alone" >&2
else
  take_lock 8 "Waiting for another set-up's package install to finish" installing || waited=$?
fi
umask "$umask_was"
if [ "$waited" = 2 ]; then
  find_missing "$@"
  [ ${#missing[@]} -eq 0 ] && exit 0
fi
sudo=""
if [ "$(id -u)" != 0 ]; then
  sudo="sudo"
  # A password prompt must come before apt's output is put aside.
  sudo true
fi
echo "Installing Debian packages with apt-get (a few minutes on a fresh machine): ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install_packages: apt-get failed (its output above)" >&2
  exit 1
fi
