#!/usr/bin/env bash
# The one list of what VX-CAD needs from Debian 12. Installs only what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config git
  # Qt 5.15
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5serialport5-dev libqt5svg5-dev
  libqt5opengl5-dev libqt5sql5-sqlite libqt5sql5-mysql
  # the project coding window's block page (the block editor library itself is kept in the tree)
  qtwebengine5-dev
  # a private MariaDB server the database link tests start and stop themselves
  mariadb-server mariadb-client
  # libraries
  libopencv-dev libassimp-dev libfreetype-dev libfontconfig-dev libboost-dev libboost-math-dev
  libpolyclipping-dev libmuparser-dev libqcustomplot-dev libzint-dev libqrcodegencpp-dev
  zlib1g-dev libpcap-dev libspdlog-dev libfmt-dev libconcurrentqueue-dev
  libxlsxwriter-dev libfreexl-dev libzip-dev
  # standard icons, copied into the program's resources at build time (licence kept)
  breeze-icon-theme
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the label bridge on Linux: glabels merges and writes PDF, CUPS prints
  glabels cups-client
  # outside checks used by tests, and a display for the GUI
  python3 python3-ezdxf librsvg2-bin zbar-tools dmtx-utils poppler-utils xvfb xauth fontconfig fonts-dejavu-core iproute2
)

# The readers' fuzzing programs (fuzz/, scripts/fuzz.sh) need clang and its sanitizer and
# libFuzzer runtimes; the normal build and the tests do not.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
