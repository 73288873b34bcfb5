#!/usr/bin/env bash
# Installs every Debian package that NUVIX needs to build, run and test.
# Idempotent: quiet when everything is already present. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libglfw3-dev libx11-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri mesa-utils
  libfreeimage-dev libfreetype-dev fonts-dejavu-core
  librtaudio-dev librtmidi-dev libasound2-dev libpulse-dev
  liboscpack-dev libtinyxml-dev lib3ds-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool sox imagemagick openbox
  fluxbox icewm i3-wm xfwm4 wmctrl dbus x11-xserver-utils x11-xkb-utils python3-xlib
  xserver-xorg-core xserver-xorg-video-dummy
  libjpeg-dev
  liblo-tools
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  SUDO="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
