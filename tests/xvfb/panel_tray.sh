#!/usr/bin/env bash
# Hide into a real panel that hosts StatusNotifierItems (xfce4-panel with its status tray, on a
# private session bus, under openbox), as KDE, Xfce, LXQt and GNOME's AppIndicator extension
# host tray icons:
#  - the item carries the application's icon by its theme name and exports its menu, which the
#    panel draws itself with "Tavelo" and "Quit";
#  - the panel's primary action (Activate, a left click) is answered at once and brings the
#    window back, active and in its normal state, and the item goes;
#  - "Tavelo" chosen in the menu the panel drew brings the window back; a menu dismissed with
#    Escape leaves the window hidden and the item in place; "Quit" ends the program cleanly, with
#    its values saved.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
xv_init
xv_need xfce4-panel dbus-daemon dbus-send gdbus xprop
icons=$(cd "$(dirname "$0")/../../data/icons" && pwd)

# The application's icon installed in the hicolor theme, as the package installs it.
export XDG_DATA_DIRS=$XV_TMP/share:/usr/share
export XDG_CACHE_HOME=$XV_TMP/cache
for size in 16 32 48; do
    mkdir -p "$XV_TMP/share/icons/hicolor/${size}x$size/apps"
    cp "$icons/tavelo-$size.png" "$XV_TMP/share/icons/hicolor/${size}x$size/apps/org.example.Tavelo.png"
done
mkdir -p "$XV_TMP/share/icons/hicolor/scalable/apps"
cp "$icons/tavelo.svg" "$XV_TMP/share/icons/hicolor/scalable/apps/org.example.Tavelo.svg"

# One panel along the top with the status tray alone; the panel reads it through xfconfd, which
# the bus starts with this environment.
channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$channel"
cat >"$channel/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF

xv_start_display
dbus-daemon --session --address="unix:path=$XV_TMP/bus" --nofork >"$XV_TMP/dbus.log" 2>&1 &
XV_PIDS+=("$!")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XV_TMP/bus
xv_expect "the session bus did not start" test -S "$XV_TMP/bus"
xfce4-panel --disable-wm-check >"$XV_TMP/panel.log" 2>&1 &
XV_PIDS+=("$!")

watcher() {
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"
}
xv_expect "the panel registered no StatusNotifierItem host" \
    eval 'watcher IsStatusNotifierHostRegistered | grep -q true'

# The registered item as "service path", or nothing.
item() {
    watcher RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'" | head -n 1 |
        sed 's|^\([^/]*\)\(/.*\)$|\1 \2|'
}
item_property() {
    local service path
    read -r service path <<<"$(item)"
    gdbus call --session -d "$service" -o "$path" -m org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierItem "$1"
}
hide() {
    xv_click 284 16
    xv_expect "$1: the window is still shown after Hide" eval '[ -z "$(xv_windows_of "$TAVELO_PID")" ]'
    xv_expect "$1: no item registered with the panel" eval '[ -n "$(item)" ]'
}
back_in_normal_state() {
    [ "$(xv_windows_of "$TAVELO_PID")" = "$WID" ] &&
        xprop -id "$WID" WM_STATE | grep -q 'window state: Normal' &&
        ! xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN &&
        [ "$(xdotool getactivewindow)" = "$WID" ]
}
expect_back() {
    xv_expect "$1: the window did not come back in its normal state" back_in_normal_state
    xv_expect "$1: the item is still registered after the window came back" eval '[ -z "$(item)" ]'
}
visible_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort
}
# The largest of the windows shown since the list $1 was taken that lie on the screen.
new_window_on_screen() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW best="" area=0
    for id in $(comm -13 <(echo "$1") <(visible_windows)); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((WIDTH * HEIGHT)) -gt "$area" ] || continue
        best=$id
        area=$((WIDTH * HEIGHT))
    done
    [ -n "$best" ] && echo "$best"
}
# Opens the panel's menu of the item with a right click on its icon, at the start of the panel;
# leaves the menu's window in $menu.
open_panel_menu() {
    local before
    before=$(visible_windows)
    xdotool mousemove 13 13 sleep 0.1 click 3
    XV_BEFORE=$before
    xv_expect "$1: the panel drew no menu" new_window_on_screen "$XV_BEFORE"
    menu=$(new_window_on_screen "$before")
}
# Clicks the menu's item $1 of $2 (a separator between them is as high as nothing).
click_menu_item() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT * (2 * $1 - 1) / (2 * $2)))" sleep 0.1 click 1
}

xv_start_tavelo
hide "Hide"
[ "$(item_property IconName)" = "(<'org.example.Tavelo'>,)" ] ||
    xv_fail "the item's icon is not given by its theme name: $(item_property IconName)"
menu_path=$(item_property Menu)
[[ $menu_path != *NO_DBUSMENU* ]] || xv_fail "the item exports no menu: $menu_path"
read -r service _ <<<"$(item)"
layout=$(dbus-send --session --print-reply --dest="$service" "$(grep -o "/[^']*" <<<"$menu_path")" \
    com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:)
labels=$(grep -A1 'string "label"' <<<"$layout" | grep -v 'string "label"' | grep -o 'string "[^"]*"' | sed 's/string //' | tr '\n' ' ')
[ "$labels" = '"Tavelo" "Quit" ' ] || xv_fail "the exported menu is not Tavelo, Quit: $labels"

# The primary action: answered at once, not after a menu has closed.
read -r service path <<<"$(item)"
timeout 5 gdbus call --session -d "$service" -o "$path" -m org.kde.StatusNotifierItem.Activate 0 0 \
    >/dev/null || xv_fail "Activate got no answer within 5 s"
expect_back "Activate"
xv_screenshot "$XV_OUT/xvfb-panel-tray-back.png"

hide "Hide again"
open_panel_menu "Tavelo"
import -window root "$XV_OUT/xvfb-panel-tray-menu.png"
click_menu_item 1 2
expect_back "Tavelo in the panel's menu"

hide "Hide a third time"
open_panel_menu "Escape"
xdotool key Escape
xv_expect "the panel's menu did not close" eval '! xdotool getwindowname "$menu" >/dev/null 2>&1 ||
    ! visible_windows | grep -qx "$menu"'
xv_settle
[ -z "$(xv_windows_of "$TAVELO_PID")" ] || xv_fail "the window came back from a dismissed menu"
[ -n "$(item)" ] || xv_fail "the item went with a dismissed menu"

open_panel_menu "Quit"
click_menu_item 2 2
xv_expect_clean_exit "Quit in the panel's menu"
xv_expect_setting LastLogin LastSelection 2
xv_log "ok"
