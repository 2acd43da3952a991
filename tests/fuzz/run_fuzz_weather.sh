#!/usr/bin/env bash
# Builds the weather and telemetry fuzz target with clang (libFuzzer + sanitizers) in build-fuzz/ and runs it.
# Usage: tests/fuzz/run_fuzz_weather.sh [seconds]   (default 600). The corpus grows in build-fuzz/corpus-weather.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
dir=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$dir" --target velk_app -j 2
# One library per layer, the top first so the linker resolves downwards.
libs=""
for layer in app housekeeping persist screens nav map protocol link core platform; do
  [ -f "$dir/libvelk_$layer.a" ] && libs="$libs $dir/libvelk_$layer.a"
done
clang++ -std=c++20 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O1 \
  tests/fuzz/fuzz_weather.cc $libs $(pkg-config --libs sdl2 libpng) -lpthread \
  -o "$dir/fuzz_weather"
mkdir -p "$dir/corpus-weather"
cp tests/fuzz/seeds-weather/* "$dir/corpus-weather/" 2>/dev/null || true
"$dir/fuzz_weather" -max_total_time="$seconds" -max_len=4096 -len_control=20 -timeout=5 -print_final_stats=1 \
  "$dir/corpus-weather"
