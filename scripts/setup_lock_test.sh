#!/usr/bin/env bash
# The set-ups' locks. Two set-ups of one build folder take turns: the second says in one line that
# it waits, runs neither cmake nor ninja until the first is done, then does its own set-up. Two
# package installs take turns, and the later one installs nothing the first installed. A lock
# that others could open, or a link where its folder should be, is not used, and where the
# filesystem gives no locks (a shim whose flock() fails with ENOLCK) both say so in one line and
# do their work unlocked. cmake, ninja, apt-get and the package query are stand-ins that log their
# calls; the first set-up's cmake and the first install's apt-get wait for a gate.
# Usage: scripts/setup_lock_test.sh   (CXX: the compiler for the shim, default c++)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
[ -d "$work" ] || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/tmp"
cat >"$work/bin/cmake" <<EOF
#!/bin/sh
echo "cmake \$\$ start" >>"$work/calls"
while [ -e "$work/gate" ]; do sleep 0.05; done
touch "\$4/CMakeCache.txt"
echo "cmake \$\$ end" >>"$work/calls"
EOF
printf '#!/bin/sh\necho ninja >>"%s/calls"\n' "$work" >"$work/bin/ninja"
# zz-test-package is installed once its apt-get install ran; every other package is there.
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
[ "\$3" = zz-test-package ] && [ ! -e "$work/installed" ] && exit 1
printf "install ok installed"
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$\$ \$1" >>"$work/calls"
while [ -e "$work/gate" ]; do sleep 0.05; done
[ "\$1" = install ] && touch "$work/installed"
exit 0
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin"/*
printf '#include <errno.h>\nextern "C" int flock(int, int) { errno = ENOLCK; return -1; }\n' >"$work/no_locks.cpp"
"${CXX:-c++}" -shared -fPIC -o "$work/no_locks.so" "$work/no_locks.cpp"
export PATH="$work/bin:$PATH" TMPDIR="$work/tmp"

fail() {
  echo "setup_lock_test: $*" >&2
  echo "calls:" >&2
  cat "$work/calls" >&2
  exit 1
}
# Polls until the command holds, within a backstop far beyond what the scripts need.
wait_for() {
  local i
  for ((i = 0; i < 1200; ++i)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
count() { grep -c -- "$1" "$work/calls" || true; }
started() { [ "$(count "$1")" -ge "$2" ]; }
calls() { sed 's/ [0-9]* / /' "$work/calls" | tr '\n' ' '; }
# Whether the process, through a child or a grandchild, waits for a flock: the kernel lists its
# waiters with "->".
blocked() {
  local pid up
  for pid in $(awk '$2 == "->" { print $6 }' /proc/locks); do
    for up in 1 2; do
      read -r _ _ _ pid _ 2>/dev/null <"/proc/$pid/stat" || break
      [ "$pid" = "$1" ] && return 0
    done
  done
  return 1
}

# Runs the command twice at once, the second once the first has called what $1 matches (held
# at the gate): the second must wait, saying $2 and nothing else, until the first is through.
take_turns() {
  local what=$1 line=$2 first second
  shift 2
  : >"$work/calls"
  touch "$work/gate"
  "$@" >"$work/first.txt" 2>&1 &
  first=$!
  wait_for started "$what" 1 || fail "the first one never called $what"
  "$@" >"$work/second.txt" 2>&1 &
  second=$!
  wait_for eval "blocked $second || started '$what' 2 || ! kill -0 $second 2>/dev/null" || fail "the second one hangs"
  started "$what" 2 && fail "the second one called $what while the first was at it"
  blocked "$second" || fail "the second one ended while the first was at it: $(cat "$work/second.txt")"
  [ "$(cat "$work/second.txt")" = "$line" ] || fail "the second one did not say just that it waits: $(cat "$work/second.txt")"
  rm "$work/gate"
  wait "$first" || fail "the first one failed: $(cat "$work/first.txt")"
  wait "$second" || fail "the second one failed: $(cat "$work/second.txt")"
  [ "$(cat "$work/second.txt")" = "$line" ] || fail "the second one said more than its one line: $(cat "$work/second.txt")"
}

# Runs the command alone: it must do its work, saying just the line given on its standard error
# and nowhere that it waits, since nothing holds a lock it takes.
alone() {
  local line=$1
  shift
  : >"$work/calls"
  rm -f "$work/installed"
  "$@" >"$work/out.txt" 2>"$work/err.txt" || fail "$* failed: $(cat "$work/out.txt" "$work/err.txt")"
  [ "$(cat "$work/err.txt")" = "$line" ] || fail "$* said: $(cat "$work/err.txt")"
  ! grep -q "Waiting for" "$work/out.txt" || fail "$* said it waits: $(cat "$work/out.txt")"
}

take_turns ' start$' "Waiting for another set-up building $work/build/ to finish" "$here/setup.sh" "$work/build"
[ "$(calls)" = "cmake start cmake end ninja cmake start cmake end ninja " ] || fail "the set-ups did not take turns"

take_turns ' update$' "Waiting for another set-up's package install to finish" "$here/install_packages.sh" zz-test-package
[ "$(calls)" = "apt-get update apt-get install " ] || fail "the second install did not leave the package to the first"

lock_dir="$work/tmp/zaumolta-install-$(id -u)"
chmod 644 "$lock_dir/packages.lock"
alone "install_packages.sh: installing without a lock: $lock_dir/packages.lock is not this user's alone" \
  "$here/install_packages.sh" zz-test-package
[ "$(calls)" = "apt-get update apt-get install " ] || fail "an install beside a lock open to others did not install"
chmod 600 "$lock_dir/packages.lock"
chmod o+w "$lock_dir"
alone "install_packages.sh: installing without a lock: $lock_dir is not this user's alone" \
  "$here/install_packages.sh" zz-test-package
[ "$(calls)" = "apt-get update apt-get install " ] || fail "an install beside a lock folder open to others did not install"
chmod o-w "$lock_dir"

# Another user's lock file, held, in this user's folder or in a folder of that user: root can
# open it and would wait on it for good. timeout only ends an install that waits.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  for owner in root nobody; do
    rm -r "$lock_dir"
    mkdir -m 700 "$lock_dir"
    chown "$owner" "$lock_dir"
    : >"$lock_dir/packages.lock"
    chown nobody "$lock_dir/packages.lock"
    chmod 600 "$lock_dir/packages.lock"
    exec 7<"$lock_dir/packages.lock"
    flock 7
    not_alone=$lock_dir/packages.lock
    [ "$owner" = nobody ] && not_alone=$lock_dir
    alone "install_packages.sh: installing without a lock: $not_alone is not this user's alone" \
      timeout 120 "$here/install_packages.sh" zz-test-package
    [ "$(calls)" = "apt-get update apt-get install " ] || fail "an install beside a lock of nobody's did not install"
    exec 7<&-
  done
else
  echo "setup_lock_test: not run as root, so no lock of another user's is tried" >&2
fi
rm -r "$lock_dir"
mkdir "$work/elsewhere"
ln -s "$work/elsewhere" "$lock_dir"
alone "install_packages.sh: installing without a lock: $lock_dir is not this user's alone" \
  "$here/install_packages.sh" zz-test-package
[ "$(calls)" = "apt-get update apt-get install " ] || fail "an install beside a linked lock folder did not install"
[ -z "$(ls "$work/elsewhere")" ] || fail "an install wrote where the lock folder's link led"
rm "$lock_dir"

export LD_PRELOAD="$work/no_locks.so"
alone "install_packages.sh: installing without a lock: No locks available" "$here/install_packages.sh" zz-test-package
[ "$(calls)" = "apt-get update apt-get install " ] || fail "an install where locks fail did not install"
alone "setup.sh: building $work/build/ without a lock: No locks available" "$here/setup.sh" "$work/build"
[ "$(calls)" = "cmake start cmake end ninja " ] || fail "a set-up where locks fail did not build"
unset LD_PRELOAD
echo "setup_lock_test: set-ups and installs took turns, and went on without a lock where none could be had"
