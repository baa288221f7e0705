#!/usr/bin/env bash
# Builds the core and window tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan and runs them headless. Any
# undefined behaviour ends the test that shows it, so the run fails.
# Leak reports are off: Qt's plugins and fontconfig keep caches for the life
# of the process, which LeakSanitizer would report at every exit.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitize -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" "${launcher[@]}" >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The packaging tests and the real-window smoke test are not core or window tests.
# The spintax round trip spins the readability articles thousands of times: it
# runs in the plain test run, where it takes minutes; the same code is covered
# here by the spin suites and by fuzzing the spintax reader. The team database suite starts
# a PostgreSQL server and runs thousands of CLI processes; its code is the same library the
# synonym database suites run here.
ctest --output-on-failure -j"$(nproc)" -E '^(install_layout|package_roundtrip|smoke_window|cli_spintaxroundtrip|cli_teamdb)$' "$@"
