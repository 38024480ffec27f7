#!/usr/bin/env bash
# Drives the program on a private X server (Xvfb, xdotool, xwd, ImageMagick) over a fresh
# sample database, for retaking the manual's screenshots of the main window (1200 x 800 unless
# SIZE says otherwise; the screen is then that size too, as on a laptop of that size).
#   STEPS='click 98 361 2; shot sample-document.png' [THEME=Office2007Blue] [SIZE=1280x800] \
#       [DATABASE=postgresql://forms@db.office/forms] \
#       bash tools/help-shots.sh build-dir out-dir
# STEPS is shell run once the window is in place: `click X Y [pause]` clicks a point,
# `shot NAME` saves the window as out-dir/NAME, `winshot NAME TITLE` saves the window titled
# TITLE (a dialog) on its own, and any xdotool command works in between. The language follows
# LANG as usual: LANG=de_DE.UTF-8 takes the German pictures (NAME.de.png).
# The points follow the layout at 1200 x 800 and move when the layout does: look first.
set -euo pipefail
build=$(realpath "$1"); out=$(realpath "$2")
export HOME=$(mktemp -d)
# A folder of its own for the single-instance lock: an Overprint already running for this user
# would otherwise take the new start over and the pictures would show that one.
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
disp=:$((120 + RANDOM % 50))
size=${SIZE:-1200x800}
width=${size%x*}; height=${size#*x}
screen=$size
[ "$size" = 1200x800 ] && screen=1600x1000
apid=
Xvfb $disp -screen 0 ${screen}x24 >/dev/null 2>&1 & xpid=$!
trap 'rm -rf "$XDG_RUNTIME_DIR"; kill $apid $xpid 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$disp
"$build/bin/overprint-initdb" >/dev/null 2>&1
# THEME picks the theme; DATABASE a server address the window opens instead of the file.
theme=${THEME:-}; database=${DATABASE:-}
if [ -n "$theme$database" ]; then
    mkdir -p "$HOME/.config/Overprint"
    {
        printf '[General]\n'
        [ -z "$theme" ] || printf 'AppTheme=%s\n' "$theme"
        [ -z "$database" ] || printf 'Database=%s\n' "$database"
    } > "$HOME/.config/Overprint/Overprint.conf"
fi
"$build/bin/overprint" >/tmp/help-shots-app.log 2>&1 & apid=$!
win=$(xdotool search --sync --onlyvisible --name Overprint | head -1)
sleep 2
xdotool windowsize $win $width $height windowmove $win 0 0
sleep 1.5
shot() { xwd -root -silent | convert xwd:- -crop ${width}x${height}+0+0 +repage "$out/$1"; echo "took $1"; }
winshot() {
    local id
    id=$(xdotool search --sync --onlyvisible --name "^$2\$" | head -1)
    import -window "$id" "$out/$1"; echo "took $1"
}
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
steps=${STEPS:-document}
eval "$steps"
