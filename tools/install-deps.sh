#!/usr/bin/env bash
# Installs every Debian 12 package the monitor needs to build, run and test.
# Non-interactive and safe to run more than once.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  qt6-base-dev libqrencode-dev libssl-dev libxmlsec1-dev xmlsec1
  xvfb xauth fonts-dejavu-core poppler-utils zbar-tools
  cmake g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang
  libclang-rt-14-dev ninja-build clang-format
  systemd desktop-file-utils
  libcpp-httplib-dev chromium curl
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 googletest
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # The server package asks for the SYSDBA password once; answer it beforehand.
  # FIREBIRD_SYSDBA_PASSWORD overrides the factory default of the suite.
  pw="${FIREBIRD_SYSDBA_PASSWORD:-masterkey}"
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $pw" | $SUDO debconf-set-selections
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install_again password $pw" | $SUDO debconf-set-selections
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Several processes (the monitor, isql, a second terminal, the server) share one
# database file only when the engine runs as SuperClassic.
conf=/etc/firebird/3.0/firebird.conf
if [ -f "$conf" ] && ! grep -Eq '^[[:space:]]*ServerMode[[:space:]]*=[[:space:]]*SuperClassic' "$conf"; then
  echo "ServerMode = SuperClassic" | $SUDO tee -a "$conf" >/dev/null
fi
echo "install-deps: all packages present"
