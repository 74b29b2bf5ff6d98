#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The layers,
# lowest first, are the folders under src/ (see the README's layout):
#   core settings < data < model < printer < printing < editor ui < app
# A file may include its own layer and the layers below it.
set -euo pipefail
cd "$(dirname "$0")/../src"
rank() {
  case $1 in
    core|settings) echo 0 ;;
    data) echo 1 ;;
    model) echo 2 ;;
    printer) echo 3 ;;
    printing) echo 4 ;;
    editor|ui) echo 5 ;;
    app) echo 6 ;;
    *) echo 99 ;;
  esac
}
bad=0
while IFS= read -r line; do
  file=${line%%:*}; file=${file#./}
  inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
  from=${file%%/*}
  to=${inc%%/*}
  [ "$from" = "$to" ] && continue
  [ "$inc" = "$to" ] && continue          # a header beside the file
  if [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
    echo "layer violation: $file includes $inc"
    bad=1
  fi
done < <(grep -rHE '^\s*#\s*include\s+"[a-z_]+/' --include='*.h' --include='*.cpp' .)
if [ $bad -ne 0 ]; then
  echo "a lower layer reaches up" >&2
  exit 1
fi
echo "layers point down only"
