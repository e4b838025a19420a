#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is
# missing. As root it uses apt-get (after one apt-get update); otherwise it
# prints the command to run and fails.
set -euo pipefail

packages=(cmake g++ make pkg-config libxml2-dev libxml2-utils libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev libxslt1-dev perl clang time)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
