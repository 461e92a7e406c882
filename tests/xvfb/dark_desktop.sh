#!/usr/bin/env bash
# On a desktop whose theme is dark (GTK's Adwaita-dark through Qt's GTK platform theme, as on
# GNOME), the window is dark and what it colours itself stays readable: the About page's links,
# at rest and under the pointer, and the keyword mode's switch. On the light theme the links
# keep their own dark colour. Screenshots of both stay in the test's folder.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
    compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null ||
    { xv_log "SKIP: Qt's GTK platform theme is not installed"; exit 77; }
xv_start_display
export QT_QPA_PLATFORMTHEME=gtk3

# The lightest and darkest grey of the window's area X Y W H, as "max min" from 0 to 1.
greys() {
    import -window "$WID" "$XV_TMP/shot.png"
    convert "$XV_TMP/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray \
        -format '%[fx:maxima.r] %[fx:minima.r]' info:
}
# Fails unless the area's text stands out from its ground by at least $6 in grey.
expect_readable() {
    local what=$1 max min
    shift
    read -r max min <<<"$(greys "$@")"
    awk -v a="$max" -v b="$min" -v d="$5" 'BEGIN { exit !(a - b >= d) }' ||
        xv_fail "$theme: $what does not stand out: greys $min to $max"
}

for theme in Adwaita:dark Adwaita; do
    export GTK_THEME=$theme
    rm -f "$XV_SETTINGS"
    : >"$XV_TMP/tavelo.log"
    xv_start_tavelo
    read -r ground _ <<<"$(greys 5 290 60 10)"
    case $theme in
    *dark) awk -v g="$ground" 'BEGIN { exit !(g < 0.35) }' || xv_fail "$theme: the window is not dark: $ground" ;;
    *) awk -v g="$ground" 'BEGIN { exit !(g > 0.65) }' || xv_fail "$theme: the window is not light: $ground" ;;
    esac
    xv_click 230 34 # the Massive page, in keyword mode at a first start
    expect_readable "the switch to extension mode" 218 256 140 12 0.5
    xv_screenshot "$XV_OUT/xvfb-${theme/:/-}-massive.png"
    xv_click 364 34 # the About page
    expect_readable "the mail address at rest" 232 214 120 14 0.5
    xdotool mousemove --window "$WID" 290 221
    xv_settle
    expect_readable "the mail address under the pointer" 232 214 120 14 0.4
    xv_screenshot "$XV_OUT/xvfb-${theme/:/-}-about.png"
    xv_click 340 16 # Quit
    xv_expect_clean_exit "$theme"
    xv_log "$theme: ok"
done
xv_log "ok"
