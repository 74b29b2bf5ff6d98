#!/usr/bin/env bash
# Installs every Debian package Tagora needs to build, run and test.
# Idempotent: packages already present are not touched; apt-get update runs
# at most once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # Qt 6
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  libgl-dev
  # printer and data back-ends
  libcups2-dev libzint-dev libpugixml-dev libsqlite3-dev libfreexl-dev
  mdbtools-dev libshp-dev unixodbc-dev odbc-postgresql libharfbuzz-dev
  # fonts the screen emulation asks for
  fonts-liberation2 fonts-dejavu-core fontconfig
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libzxing-dev
  socat cups cups-client libsqliteodbc unixodbc python3-xlwt postgresql sqlite3
  clang libclang-rt-14-dev poppler-utils
  # the designer end to end: a virtual display, input events, a screenshot
  xvfb xdotool imagemagick
  # installing: manual page, icons, desktop and AppStream checks, the package
  scdoc librsvg2-bin desktop-file-utils appstream shared-mime-info
  dpkg-dev debhelper lintian fakeroot
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
APT_OPTS=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get "${APT_OPTS[@]}" update -qq
$SUDO apt-get "${APT_OPTS[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
