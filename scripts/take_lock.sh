# Sourced by the set-up scripts: the lock that makes their set-ups take turns.
# flock -n ends with status 1 only when another holder has the lock; any other failure (a
# filesystem that gives no locks, as some network and shared virtual folders) leaves nothing to
# wait for, so the caller says so in one line and goes on as a set-up alone would.
# Usage: take_lock FD WAITING_LINE DOING  ->  0 locked at once, 2 locked after waiting, 1 not locked
take_lock() {
  local fd=$1 status=0 why
  why=$(flock -n "$fd" 2>&1) || status=$?
  case $status in
    0) return 0 ;;
    1)
      echo "$2"
      why=$(flock "$fd" 2>&1) && return 2
      ;;
  esac
  echo "$(basename "$0"): $3 without a lock: ${why##*: }" >&2
  return 1
}
