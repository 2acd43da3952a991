#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer + AddressSanitizer) in build-fuzz/ and runs it.
# Usage: tests/fuzz/run_fuzz.sh [seconds] [target]   (default 600 seconds, target fuzz_dorcvpkt;
# fuzz_backup reads backups and track histories, fuzz_kiss KISS frames from the TNC, fuzz_weather
# weather, NWS and telemetry input, fuzz_nmea NMEA sentences from the GPS port, the shared TNC
# port and packets, fuzz_df DF unit input, PHG/DF fields drawn in every PLOTS mode and the own
# DF entries, fuzz_netlines what a network server sends, through the network feed and its
# gates). The corpus grows in build-fuzz/corpus (fuzz_dorcvpkt) or
# build-fuzz/corpus-TARGET, from tests/fuzz/seeds or tests/fuzz/seeds-TARGET.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
target=${2:-fuzz_dorcvpkt}
if [ "$target" = fuzz_dorcvpkt ]; then corpus=corpus; seeds=seeds; else corpus=corpus-$target; seeds=seeds-$target; fi
dir=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$dir" --target velk_app -j 2
# The layer libraries, top first, so each finds what it uses further down the line.
libs=""
for layer in app housekeeping persist screens nav map net protocol link core platform; do
  [ -f "$dir/libvelk_$layer.a" ] && libs="$libs $dir/libvelk_$layer.a"
done
clang++ -std=c++20 -I. -DVELK_SOURCE_DIR="\"$PWD\"" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O1 \
  "tests/fuzz/$target.cc" $libs $(pkg-config --libs sdl2 libpng zlib) -lpthread \
  -o "$dir/$target"
mkdir -p "$dir/$corpus"
cp "tests/fuzz/$seeds"/* "$dir/$corpus/" 2>/dev/null || true
"$dir/$target" -max_total_time="$seconds" -max_len=16384 -len_control=20 -timeout=5 -print_final_stats=1 \
  "$dir/$corpus"
