# What the commands in scripts/ share. Source it from bash.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PYTHON=/usr/bin/python3

say() { printf '==> %s\n' "$*" >&2; }

die() {
  printf '%s: %s\n' "$(basename "$0")" "$*" >&2
  exit 1
}

as_root() {
  if [ "$(id -u)" = 0 ]; then
    "$@"
  else
    command -v sudo >/dev/null || die "packages are missing, and there is no sudo to install them"
    sudo "$@"
  fi
}

# install_packages [PACKAGE...]: installs what is missing of scripts/packages.txt and the arguments.
install_packages() {
  command -v dpkg-query >/dev/null || die "needs Debian 12; scripts/packages.txt lists the tools"
  local package missing=()
  for package in $(grep -v '^#' "$ROOT/scripts/packages.txt") "$@"; do
    [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
      missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0

  say "Installing ${missing[*]}"
  as_root apt-get -qq update || die "apt-get update failed"
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -qq install -y --no-install-recommends "${missing[@]}" >/dev/null ||
    die "could not install ${missing[*]}"
}

# build_preset PRESET [TARGET...]: configures when needed, and builds into build/PRESET.
build_preset() {
  local preset=$1
  shift
  say "Building $preset"
  if [ ! -f "$ROOT/build/$preset/build.ninja" ]; then
    cmake -S "$ROOT" --preset "$preset" --log-level=WARNING >&2 || die "could not configure $preset"
  fi
  local quiet=()
  [ -t 2 ] || quiet=(--quiet)
  ninja -C "$ROOT/build/$preset" "${quiet[@]}" "$@" >&2 || die "could not build $preset"
}
