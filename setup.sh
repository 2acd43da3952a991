#!/usr/bin/env bash
# Builds velk and starts the demo station (./setup.sh demo), runs every test (./setup.sh test),
# or builds the Debian package (./setup.sh package).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev
          libbenchmark-dev kbd clang libclang-rt-14-dev xvfb xdotool x11-apps x11-utils
          dpkg-dev file desktop-file-utils lintian direwolf gpsd gpsd-clients python3)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

jobs=${VELK_JOBS:-$(nproc 2>/dev/null || echo 2)}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

package() {  # package DIR: the Debian package of an existing build, in DIR
  rm -f "$1"/velk_*.deb
  (cd "$1" && cpack -G DEB >/dev/null)
  echo "Debian package: $(ls "$1"/velk_*.deb)"
}

case "${1:-}" in
  demo)
    install_missing
    build build
    shift
    exec ./build/velk --demo "$@"
    ;;
  test)
    install_missing
    tools/check_layers.sh
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    package build
    tests/package/check_package.sh build/velk_*.deb
    build build-asan -DVELK_SANITIZE=ON -DVELK_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")
    ;;
  package)
    install_missing
    build build
    package build
    ;;
  *)
    echo "usage: ./setup.sh demo | ./setup.sh test | ./setup.sh package" >&2
    exit 2
    ;;
esac
