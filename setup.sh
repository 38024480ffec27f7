#!/usr/bin/env bash
# Sets Overprint up on a Debian 12 machine and runs it or its tests.
#   bash setup.sh run    install what is missing, build, install the starter database, start
#   bash setup.sh test   install what is missing, build, run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-sqlite qt6-image-formats-plugins qt6-qpa-plugins
    libxml2-dev libsqlite3-dev libbenchmark-dev libpoppler-qt6-dev libzxing-dev zbar-tools
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-urw-base35 adwaita-icon-theme
    xvfb xauth poppler-utils sqlite3 libxml2-utils
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    desktop-file-utils appstream shared-mime-info dpkg-dev file
    libcups2-dev cups printer-driver-cups-pdf
    postgresql libqt6sql6-psql libdeflate-dev zlib1g-dev
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build
}

case "${1:-}" in
run)
    install_missing
    build
    db=$(build/bin/overprint-initdb --print-path)
    [ -e "$db" ] || build/bin/overprint-initdb
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "There is no display to show Overprint on. To run it on a virtual display:"
        echo "    xvfb-run -a -s '-screen 0 1600x1000x24' build/bin/overprint"
        exit 1
    fi
    exec build/bin/overprint
    ;;
test)
    install_missing
    build
    ctest --test-dir build --output-on-failure
    ;;
*)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac
