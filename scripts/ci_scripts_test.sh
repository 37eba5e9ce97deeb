#!/usr/bin/env bash
# The test command's and CI's own rules (scripts/run_ctest.sh, .ci/run), on a ctest project of
# four tests made here: one passes, one fails, one skips as a gtest skips and one sleeps for an
# hour. A selection of no test fails. A skip is named with its reason, and fails the run under CI
# only. The stop time ends the sleeper, and the report names it. CI with a budget too small for
# any step names them all not reached and fails; a step that fails is named with its failed test,
# one that skips with its skipped test. Any of these rules undone lets a run pass that should fail.
# Usage: scripts/ci_scripts_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work=$(mktemp -d)
[ -d "$work" ] || exit 1
trap 'rm -rf "$work"' EXIT
# This test runs inside CI's steps and the test command: what they set for their own ctest (its
# report's file, its stop time) and for CI must not reach the runs here.
unset CI TESTS_JUNIT TESTS_STOP_TIME CI_BUDGET_SECONDS CI_STEPS CI_LOGS CI_PLAN

# The reason holds what the JUnit report escapes.
reason="no network namespace of its own: \"unshare\" needs <root> & it is 'nobody'"
mkdir "$work/project"
printf '%s\n' "$reason" >"$work/project/reason"
cat >"$work/project/tiny.sh" <<EOF
#!/bin/sh
case \$1 in
  pass) echo "passing" ;;
  fail) echo "failing on purpose"; exit 1 ;;
  skip) printf '[ RUN      ] Tiny.Skips\ntiny_test.cpp:12: Skipped\n'
        cat "$work/project/reason"
        printf '\n[  SKIPPED ] Tiny.Skips (0 ms)\n' ;;
  sleep) date +%s >"$work/slept_from"; exec sleep 3600 ;;
esac
EOF
chmod +x "$work/project/tiny.sh"
# gtest_discover_tests gives each gtest test the same regular expression for a skip.
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(tiny NONE)
enable_testing()
add_test(NAME Tiny.Passes COMMAND ${CMAKE_SOURCE_DIR}/tiny.sh pass)
add_test(NAME Tiny.Fails COMMAND ${CMAKE_SOURCE_DIR}/tiny.sh fail)
add_test(NAME Tiny.Skips COMMAND ${CMAKE_SOURCE_DIR}/tiny.sh skip)
set_tests_properties(Tiny.Skips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME Tiny.Sleeps COMMAND ${CMAKE_SOURCE_DIR}/tiny.sh sleep)
EOF
build=$work/build
cmake -S "$work/project" -B "$build" -G Ninja >"$work/cmake.out" 2>&1 || { cat "$work/cmake.out" >&2; exit 1; }

fail() {
  echo "ci_scripts_test: $*" >&2
  exit 1
}
# Runs the command, its output to $work/NAME.out and its exit status to $status.
run() {
  local name=$1
  shift
  status=0
  "$@" </dev/null >"$work/$name.out" 2>&1 || status=$?
}
output() { printf '\n--- its output:\n%s\n---' "$(cat "$work/$1.out")"; }
# Whether the output has a line that matches the extended regular expression whole.
says() { grep -qxE -- "$2" "$work/$1.out"; }
quoted() { sed 's/[][\.*^$(){}?+|/]/\\&/g' <<<"$1"; }
run_ctest=$root/scripts/run_ctest.sh
skip_line="  skipped Tiny\.Skips: $(quoted "$reason")"

run nothing "$run_ctest" "$build" -R '^NoSuchTest$'
[ "$status" != 0 ] || fail "a selection of no test passed$(output nothing)"

run passes env CI=true "$run_ctest" "$build" -R '^Tiny\.Passes$'
[ "$status" = 0 ] || fail "a test that passes failed under CI$(output passes)"

run skip_by_hand "$run_ctest" "$build" -R '^Tiny\.(Passes|Skips)$'
[ "$status" = 0 ] || fail "a skip failed the run outside CI$(output skip_by_hand)"
says skip_by_hand "$skip_line" || fail "a skip was not named with its reason$(output skip_by_hand)"

run skip_in_ci env CI=true "$run_ctest" "$build" -R '^Tiny\.(Passes|Skips)$'
[ "$status" != 0 ] || fail "a skip passed under CI$(output skip_in_ci)"
says skip_in_ci "$skip_line" || fail "a skip under CI was not named with its reason$(output skip_in_ci)"

# The stop time is a time of day, and ctest takes one already past as the next day's: a run that
# started the sleeper only after it says nothing, and goes again with a later one. Once stopped,
# ctest ends at once; the limit on the whole run is only for one that never stops.
for delay in 5 30 120; do
  stop_at=$(($(date +%s) + delay))
  rm -f "$work/slept_from" "$work/sleeper.xml"
  run sleeper env TESTS_JUNIT="$work/sleeper.xml" TESTS_STOP_TIME="$(date -d "@$stop_at" +%H:%M:%S)" \
    timeout $((delay + 100)) "$run_ctest" "$build" -R '^Tiny\.Sleeps$'
  [ -f "$work/slept_from" ] && [ "$(cat "$work/slept_from")" -lt "$stop_at" ] && break
  [ "$delay" != 120 ] || fail "ctest started the sleeper only after its stop time, again and again$(output sleeper)"
done
[ "$status" != 124 ] || fail "the stop time did not end the sleeper$(output sleeper)"
[ "$status" != 0 ] || fail "a run whose test was stopped passed$(output sleeper)"
run sleeper_summary "$run_ctest" --summary "$work/sleeper.xml"
says sleeper_summary 'failed Tiny\.Sleeps \([0-9]+ s\)' || fail "the stopped sleeper was not named$(output sleeper_summary)"

# CI on steps of its own over the tiny project. Run by hand, with CI not set, it still fails a skip.
cat >"$work/plan" <<EOF
plan="
passing   5   the test that passes
failing   5   it and the test that fails
skipping  5   the test that skips
"
passing() { scripts/run_ctest.sh "$build" -R '^Tiny\.Passes$'; }
failing() { scripts/run_ctest.sh "$build" -R '^Tiny\.(Passes|Fails)$'; }
skipping() { scripts/run_ctest.sh "$build" -R '^Tiny\.Skips$'; }
EOF
ci() { run "$1" env CI_PLAN="$work/plan" CI_LOGS="$work/ci-$1" CI_BUDGET_SECONDS="$2" "$root/.ci/run"; }

# A step is given no less than a few minutes: a minute's budget reaches none.
ci no_budget 60
[ "$status" != 0 ] || fail "CI passed with no step reached$(output no_budget)"
for step in passing failing skipping; do
  says no_budget "  $step: not reached" || fail "CI did not name $step as not reached$(output no_budget)"
done
says no_budget "CI steps not reached: passing failing skipping" || fail "CI did not sum up the steps not reached$(output no_budget)"
[ ! -e "$work/ci-no_budget/passing.log" ] || fail "CI ran a step it had no time for$(output no_budget)"

ci steps 1200
[ "$status" != 0 ] || fail "CI passed with a failing step$(output steps)"
says steps '  passing: passed in [0-9]+ s' || fail "CI did not pass the step that passes$(output steps)"
says steps '  failing: FAILED after [0-9]+ s, exit status [1-9][0-9]*' || fail "CI did not name the failing step$(output steps)"
says steps '    failed Tiny\.Fails \([0-9]+ s\)' || fail "CI did not name the failed test$(output steps)"
says steps '  skipping: FAILED after [0-9]+ s, exit status [1-9][0-9]*' || fail "CI did not fail the step that skips$(output steps)"
says steps "  $skip_line" || fail "CI did not name the skipped test with its reason$(output steps)"
says steps 'CI steps failed: failing skipping' || fail "CI did not sum up the steps failed$(output steps)"
! says steps 'CI passed.*' || fail "CI said it passed$(output steps)"
echo "ci_scripts_test: an empty selection, a skip under CI, a stopped test and steps failed or not reached all failed, each named"
