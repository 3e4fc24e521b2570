#!/usr/bin/env bash
# A checkout that lies under a folder named "gui" configures with every headless source in
# its library: the build's source filters look at paths inside the checkout, not above it.
# Usage: configure_under_gui_test.sh SOURCE_ROOT
set -euo pipefail
root="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
copy="$tmp/gui/core/mirel"
mkdir -p "$copy"
# The sources alone: no build folders, no repository.
(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name 'build*' ! -name '.git' ! -name screenshots \
  -exec cp -r {} "$copy/" \;)
cmake -S "$copy" -B "$tmp/build" -G Ninja -DMIREL_GUI=OFF -DMIREL_BENCH=OFF >"$tmp/configure.log" 2>&1 || {
  cat "$tmp/configure.log" >&2
  exit 1
}
# One source of each headless folder must be compiled into its library.
missing=0
for obj in platform/TextFile.cpp data/DataFolder.cpp doc/QuoDoc.cpp update/UpdateEngine.cpp \
  views/core/ListModel.cpp dialogs/core/TradeKit.cpp app/core/CommandTable.cpp chart/core/GraphMath.cpp; do
  if ! grep -qF "$obj.o" "$tmp/build/build.ninja"; then
    echo "FAIL: $obj is not built under a folder named gui" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] && echo "configure under gui/: every headless folder builds"
exit "$missing"
