#!/usr/bin/env bash
# The manual page and `tagora --help` name the same options.
#
#   bash scripts/check-manual.sh PATH/TO/tagora
set -euo pipefail
cd "$(dirname "$0")/.."
tagora=$1
options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
from_help=$("$tagora" --help | options)
from_manual=$(sed 's/\*//g' doc/tagora.1.scd | options)
if [ "$from_help" != "$from_manual" ]; then
  echo "tagora --help and doc/tagora.1.scd name different options:" >&2
  diff <(echo "$from_help") <(echo "$from_manual") | sed 's/^</  help only:/; s/^>/  manual only:/' | grep only >&2
  exit 1
fi
# Both give the same exit statuses.
for status in 130 143 129; do
  "$tagora" --help | grep -q "$status" || { echo "--help does not give exit status $status" >&2; exit 1; }
  grep -q "$status" doc/tagora.1.scd || { echo "the manual does not give exit status $status" >&2; exit 1; }
done
echo "--help and the manual agree on $(echo "$from_help" | wc -l) options"
