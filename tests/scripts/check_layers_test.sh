#!/usr/bin/env bash
# scripts/check-layers over small trees: a clean one passes; an upward include, an include
# between two folders of one rank and a ranked folder's unranked sibling each fail, naming what
# is wrong. Then the checkout itself passes. Usage: check_layers_test.sh SOURCE_ROOT
set -uo pipefail
root="$1"
check="$root/scripts/check-layers"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A tree of three folders, each including only what lies under it.
make_tree() {
  local t="$1"
  rm -rf "$t"
  mkdir -p "$t/platform" "$t/data" "$t/views/core" "$t/chart/core" "$t/app"
  printf '#pragma once\n' >"$t/platform/Base.h"
  printf '#pragma once\n#include "platform/Base.h"\n#include <string>\n' >"$t/data/Record.h"
  printf '#include "data/Record.h"\n#include "Model.h"\n' >"$t/views/core/Model.cpp"
  printf '#pragma once\n' >"$t/views/core/Model.h"
  printf '#pragma once\n' >"$t/chart/core/Series.h"
  printf '#include "views/core/Model.h"\n#include "chart/core/Series.h"\n' >"$t/app/Frame.cpp"
}

# expect NAME WANT_STATUS WANT_TEXT: runs the check on $tmp/t and compares.
expect() {
  local name="$1" want="$2" text="$3" out status
  out="$("$check" "$tmp/t" 2>&1)"
  status=$?
  if [ "$want" = pass ] && [ "$status" -ne 0 ]; then
    fail "$name: expected to pass, got $status: $out"
  elif [ "$want" = fail ] && [ "$status" -eq 0 ]; then
    fail "$name: expected to fail, passed"
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    fail "$name: output lacks '$text': $out"
  fi
}

make_tree "$tmp/t"
expect "a clean tree" pass ""

make_tree "$tmp/t"
printf '#pragma once\n#include "platform/Base.h"\n#include "app/Frame.h"\n' >"$tmp/t/data/Record.h"
expect "an upward include" fail 'data/Record.h:3: includes app/Frame.h'

make_tree "$tmp/t"
printf '#pragma once\n#include "chart/core/Series.h"\n' >"$tmp/t/views/core/Model.h"
expect "an include between folders of one rank" fail 'views/core/Model.h:2: includes chart/core/Series.h'

make_tree "$tmp/t"
printf '#include "app/Frame.h"\n' >"$tmp/t/views/core/Model.cpp"
expect "a window folder's header from its headless half" fail 'views/core/Model.cpp:1'

make_tree "$tmp/t"
mkdir -p "$tmp/t/extras"
printf 'int x;\n' >"$tmp/t/extras/Thing.cpp"
expect "a folder without a rank" fail 'extras/ holds sources but has no rank'

make_tree "$tmp/t"
mkdir -p "$tmp/t/build-x/gen"
printf '#include "app/Frame.h"\n' >"$tmp/t/build-x/gen/Gen.cpp"
expect "build folders are not sources" pass ""

if ! out="$("$check" "$root" 2>&1)"; then
  fail "the checkout breaks the rule: $out"
fi

[ "$failures" -eq 0 ] && echo "check-layers: all cases passed"
exit "$failures"
