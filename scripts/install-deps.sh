#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavelo need, when any is
# missing. Needs root (or sudo) only when something must be installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev
  # The translations: Qt Linguist's tools for Tavelo's, Qt's own for its standard buttons, the
  # fonts of the Chinese one.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-noto-cjk
  # Qt's native interface (the window's Wayland surface) and the xdg_activation_v1 protocol.
  qt6-base-private-dev libwayland-dev wayland-protocols
  libgtest-dev
  fonts-liberation2 fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  xdg-utils librsvg2-bin
  xvfb xauth xdotool imagemagick openbox trayer
  # A panel that hosts StatusNotifierItems and XEmbed icons, read and driven over D-Bus.
  xfce4-panel xfconf libglib2.0-bin dbus-bin
  # GNOME's colours, a dark theme among them, through Qt's GTK platform theme.
  qt6-gtk-platformtheme
  # The real window under Wayland, driven through its accessibility interface.
  weston qt6-wayland at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  # GNOME's and wlroots' compositors on their headless backends, and a screenshot of the latter.
  mutter sway grim
  dosfstools fusefat libsm-dev libice-dev
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream lintian dpkg-dev fakeroot file x11-utils
  # The Debian source package: dpkg-buildpackage with debhelper.
  debhelper
  trash-cli
  # Only the benchmark links GLib: its g_file_trash loop is printed for scale.
  libglib2.0-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "Missing packages and no root rights: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
