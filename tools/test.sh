#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then the sanitizer
# builds: ASan+UBSan over all tests, TSan over the threaded ones.
# --quick: the plain build only.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1

bash tools/setup.sh
jobs=$(nproc)

run_suite() {  # build-dir sanitize ctest-args...
  local dir=$1 san=$2; shift 2
  cmake -S . -B "$dir" -DSANITIZE="$san" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

run_suite build ""
if [ $quick -eq 0 ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite build-asan address
  TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan thread -L threaded
fi

# libFuzzer over the decoders (clang, ASan+UBSan; every library instrumented
# for coverage), FUZZ_SECONDS (20) a target. Not with --quick.
if [ $quick -eq 0 ]; then
  fuzz_flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_C_FLAGS="$fuzz_flags" -DCMAKE_CXX_FLAGS="$fuzz_flags" >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzz_all
  (cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)
fi
