#!/usr/bin/env bash
# Runs a build's tests with ctest, which fails where they select none, and then names the tests
# that skipped, with the reason each gave. A test skips when this machine lacks what it needs (its
# own network namespace needs unshare, another user's process needs root): under CI (CI set) a
# skip fails the run, or a runner without that privilege would pass with those tests never run.
# Usage: scripts/run_ctest.sh BUILD_DIR [CTEST_OPTIONS...]
#        scripts/run_ctest.sh --summary JUNIT_FILE   (a line for each test failed or skipped, or
#                                                     one saying no test ran)
#   TESTS_JUNIT: where ctest writes its JUnit report (default BUILD_DIR/Testing/junit.xml)
#   TESTS_STOP_TIME: a local time of day, HH:MM:SS, at which ctest stops the tests still running
#     (they fail as timed out) and starts no more
set -euo pipefail

# "failed NAME (SECONDS s)", "skipped NAME: REASON", "not run NAME: REASON" or "no tests", from
# ctest's JUnit report, which writes each test's opening tag on a line of its own and escapes the
# text within. gtest puts the reason for a skip on the line after its "FILE:LINE: Skipped"; ctest
# gives its own for a test it did not start (a missing program, a failed fixture) in the tag.
summary() {
  awk '
    function attr(line, key) {
      if (!match(line, " " key "=\"[^\"]*\"")) return ""
      return text(substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4))
    }
    function text(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s)
      return s
    }
    /^\ttests="0"/ { print "no tests: none matched the selection" }
    /^\t<testcase / { name = attr($0, "name"); time = attr($0, "time"); status = attr($0, "status")
                      how = "skipped"; why = ""; next_is_why = 0; next }
    next_is_why { next_is_why = 0; if ($0 !~ /^\[  SKIPPED \]/) why = text($0) }
    status == "notrun" && /<skipped / && attr($0, "message") !~ /^(SKIP_REGULAR_EXPRESSION_MATCHED|Skipped)$/ {
      how = "not run"; why = attr($0, "message")
    }
    status == "notrun" && /: Skipped$/ { next_is_why = 1 }
    /^\t<\/testcase>/ {
      if (status == "fail") printf "failed %s (%.0f s)\n", name, time
      if (status == "notrun") print how " " name (why == "" ? "" : ": " why)
      status = ""
    }' "$1"
}

if [ "${1:-}" = --summary ]; then
  summary "$2"
  exit
fi

build=$1
shift
junit=$(realpath -m "${TESTS_JUNIT:-$build/Testing/junit.xml}")
mkdir -p "$(dirname "$junit")"
rm -f "$junit"
stop=()
[ -z "${TESTS_STOP_TIME:-}" ] || stop=(--stop-time "$TESTS_STOP_TIME")
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error --output-junit "$junit" "${stop[@]}" "$@" \
  || status=$?
[ -f "$junit" ] || exit $((status ? status : 1))
skipped=$(summary "$junit" | grep -E '^(skipped|not run) ' || true)
if [ -n "$skipped" ]; then
  echo
  echo "Tests not run on this machine:"
  echo "$skipped" | sed 's/^/  /'
  if [ -n "${CI:-}" ]; then
    echo "Under CI a skipped test fails: the runner must give every test what it needs"
    status=1
  fi
fi
exit $status
