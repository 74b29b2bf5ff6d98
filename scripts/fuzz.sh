#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into their own folder and runs each
# for a few seconds (first argument, default 5). A crash, a sanitizer
# report, an allocation beyond the limit or an input that runs longer than a
# second fails the script; the input that did it is left in the build
# folder. The workbook and Access targets start the reader child for every
# input, which stops itself after a second of its own; they wait longer.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAGORA_BUILD_FUZZ=ON -DTAGORA_BUILD_TESTS=OFF -DTAGORA_BUILD_BENCH=OFF >/dev/null
fi
targets=()
for src in fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${targets[@]}" tagora-table-reader

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${t%_fuzz}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  dict=()
  [ -f "fuzz/${t%_fuzz}.dict" ] && dict=(-dict="$PWD/fuzz/${t%_fuzz}.dict")
  timeout=1
  case $t in workbook_fuzz | access_fuzz) timeout=5 ;; esac
  echo "== $t (${SECONDS_EACH}s)"
  log="$BUILD_DIR/$t.log"
  if ! (cd "$BUILD_DIR" && "./$t" "${dict[@]}" -max_total_time="$SECONDS_EACH" -malloc_limit_mb=512 \
        -rss_limit_mb=2048 -timeout=$timeout -print_final_stats=1 "corpus/$t" >"$t.log" 2>&1); then
    tail -n 40 "$log" >&2
    echo "fuzz target $t failed" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$log" || true
done
