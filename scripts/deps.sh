#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need. Idempotent:
# apt runs only when something is missing.
set -euo pipefail
PKGS=(
  build-essential ccache clang-format cmake ninja-build pkg-config git python3
  libsodium-dev libarchive-dev libfontconfig-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
  xvfb xauth poppler-utils libpango1.0-dev libcairo2-dev
  qt6-image-formats-plugins
  fonts-noto-core fonts-lohit-orya fonts-noto-color-emoji fonts-material-design-icons-iconfont
  # Packaging and its tests: the Debian package, desktop metadata validators, the link opener.
  dpkg-dev file man-db desktop-file-utils appstream xdg-utils
  # The Windows check of the engine: MinGW-w64 cross compiler, GoogleTest sources, wine.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64
  # The fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes.
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
