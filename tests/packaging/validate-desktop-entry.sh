#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without errors or warnings, and starts the
# program without file arguments, in the Utility and FileTools menus, with the themed icon, and
# says that the program has a single main window.
# Usage: validate-desktop-entry.sh <.desktop file> <application id>
source "$(dirname "$0")/lib.sh"
entry=$1
app_id=$2
pk_need desktop-file-validate

[ "$(basename "$entry")" = "$app_id.desktop" ] || pk_fail "the entry is not named $app_id.desktop"

report=$(desktop-file-validate "$entry" 2>&1) || pk_fail "desktop-file-validate rejects the entry:
$report"
if grep -Ei '(error|warning):' <<<"$report"; then
    pk_fail "desktop-file-validate warns about the entry"
fi
[ -z "$report" ] || pk_log "desktop-file-validate: $report"

exec_line=$(pk_desktop_value "$entry" Exec)
[ -n "$exec_line" ] || pk_fail "no Exec key"
# The program takes one folder, as a local path: the entry passes exactly one with %f. Other
# field codes would make launchers pass what the program cannot take (several files, URLs).
[ "$exec_line" = "tavelo %f" ] || pk_fail "Exec should be 'tavelo %f', not: $exec_line"

categories=";$(pk_desktop_value "$entry" Categories)"
for category in Utility FileTools; do
    [[ $categories == *";$category;"* ]] || pk_fail "Categories lacks $category: $categories"
done
[ "$(pk_desktop_value "$entry" Icon)" = "$app_id" ] || pk_fail "Icon is not the themed icon $app_id"
[ "$(pk_desktop_value "$entry" Type)" = Application ] || pk_fail "Type is not Application"
[ "$(pk_desktop_value "$entry" Terminal)" = false ] || pk_fail "the entry would open a terminal"
# A later start brings the one window to the front: launchers need not offer "New Window".
[ "$(pk_desktop_value "$entry" X-GNOME-SingleWindow)" = true ] ||
    pk_fail "the entry does not say that the program has a single main window"
# Every shipped language has the entry's words of its own.
for lang in de es fr pt_BR zh_CN; do
    for key in GenericName Comment Keywords; do
        [ -n "$(pk_desktop_value "$entry" "$key[$lang]")" ] || pk_fail "no $key[$lang]"
    done
done
pk_log "ok: $entry"
