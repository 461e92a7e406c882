#!/usr/bin/env bash
# The window's tree as a screen reader reads it over AT-SPI (role, name, actions, showing), page
# by page and in both modes of the Massive page, the mode switched through the switch's Press
# action: on every page each showing control that takes the focus has a role and a name, nothing
# shows that cannot be seen (the controls under the other mode's frame, the rows of the hidden
# file list), and the page shown is the one chosen.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
wl_init
touch "$XV_FIXTURE/a.txt" "$XV_FIXTURE/b.txt" "$XV_FIXTURE/keep.md"
wl_start_tavelo

# The tree of the page now, checked: each line given after "+" is a node of it (without its
# indentation), and no node begins as a line given after "-" does and is showing.
expect_page() {
  local page=$1 tree="$XV_TMP/tree-$1.txt" line
  shift
  wl_drive check-controls tree >"$tree"
  for line in "$@"; do
    case "$line" in
      +*) sed 's/^ *//' "$tree" | grep -qxF -- "${line#+}" ||
            { cat "$tree" >&2; xv_fail "$page: no node $(printf %q "${line#+}")"; } ;;
      -*) if sed 's/^ *//' "$tree" | grep -F -- "${line#-}" | grep -q ' showing$'; then
            cat "$tree" >&2
            xv_fail "$page: $(printf %q "${line#-}") is showing"
          fi ;;
    esac
  done
}

# A first start shows the Massive page in keyword mode; its file list is not displayed.
wl_drive tab Massive
expect_page keyword \
  "+panel 'Massive' [SetFocus] showing" \
  "+page tab 'Massive' [Press] showing" \
  "+panel 'Rename Massive Files' [] showing" \
  "+text 'From' [SetFocus] showing" \
  "+push button 'Rename' [Press,SetFocus] showing" \
  "+push button 'Change to Extension Mode' [Press,SetFocus] showing" \
  "+list 'Files' [SetFocus]" \
  "-push button 'Change to Normal Mode'" \
  "-text 'From Extension'" \
  "-panel 'Rename Single File'"

wl_drive press "$KEYWORD_FRAME/Change to Extension Mode"
expect_page extension \
  "+panel \"Rename Files' Extension\" [] showing" \
  "+panel 'Rename Massive Files' []" \
  "+text 'From Extension' [SetFocus] showing" \
  "+push button 'Delete' [Press,SetFocus] showing" \
  "+push button 'Change to Normal Mode' [Press,SetFocus] showing" \
  "-push button 'Change to Extension Mode'" \
  "-text 'From'"

wl_drive press "Rename Files' Extension/Change to Normal Mode"
expect_page "keyword again" \
  "+push button 'Change to Extension Mode' [Press,SetFocus] showing" \
  "-push button 'Change to Normal Mode'"

wl_drive tab Single
expect_page single \
  "+panel 'Single' [SetFocus] showing" \
  "+panel 'Rename Single File' [] showing" \
  "+list 'Files' [SetFocus] showing" \
  "+text 'Search Extension' [SetFocus] showing" \
  "+push button 'Delete' [Press,SetFocus] showing" \
  "-panel 'Rename Massive Files'" \
  "-push button 'Change to Extension Mode'"

wl_drive tab Setting
expect_page setting \
  "+panel 'Setting' [SetFocus] showing" \
  "+check box 'Display Files in Massive Mode' [Toggle,SetFocus] showing" \
  "+check box 'Disable Directory in Single Mode' [Toggle,SetFocus] showing" \
  "+push button 'Save' [Press,SetFocus] showing" \
  "-panel 'Rename Single File'"

wl_drive tab About
expect_page about \
  "+panel 'About' [SetFocus] showing" \
  "+push button 'https://example.org' [Press,SetFocus] showing" \
  "+push button 'support@example.org' [Press,SetFocus] showing" \
  "-check box 'Display Files in Massive Mode'"

wl_quit
xv_log "ok"
