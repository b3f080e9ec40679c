#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Varnoque need.
# Does nothing when every package is already installed.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n libgl1-mesa-dev
  qt6-datavisualization-dev qt6-declarative-dev
  libqt6sql6-odbc unixodbc-dev odbcinst libsqliteodbc
  sqlite3 libsqlite3-dev zlib1g-dev
  poppler-utils fonts-liberation
  xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The data source names the ODBC driver "SQLite3"; the driver package normally registers it.
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  driver=$(dpkg -L libsqliteodbc | grep '/libsqlite3odbc\.so$' | head -n1)
  echo "Registering the ODBC driver SQLite3 ($driver)"
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n' "$driver" "$driver" \
    | as_root odbcinst -i -d -r
fi
