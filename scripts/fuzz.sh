#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the article readers and of the spintax
# reader with clang into ./build-fuzz (every library instrumented, under ASan
# and UBSan) and runs them for SECONDS in all (default 60, half each), starting
# from the seeds in tests/fuzz/corpus (with the RTF dictionary tests/fuzz/rtf.dict)
# and tests/fuzz/corpus-spintax. A crash, a sanitizer report, a break of the
# readers' contract (see the harness) or an input slower than 10 s fails the
# run; libFuzzer then
# leaves the input as crash-*/timeout-* in the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed for -fsanitize=fuzzer" >&2
    exit 1
fi
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLUMARK_BUILD_GUI=OFF -DVELLUMARK_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_articlereaders fuzz_spintax
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
half=$(((seconds + 1) / 2))
mkdir "$corpus/readers" "$corpus/spintax"
build-fuzz/bin/fuzz_articlereaders -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/rtf.dict -print_final_stats=1 "$corpus/readers" tests/fuzz/corpus
build-fuzz/bin/fuzz_spintax -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus/spintax" tests/fuzz/corpus-spintax
