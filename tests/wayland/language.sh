#!/usr/bin/env bash
# The real window in the user's language, taken from LANG as a desktop session sets it (the C
# library's locale need not be generated: Qt reads the variables itself): in German the Massive
# page's delete asks its question in German with Qt's own "Ja" and "Nein", the box reads the
# question to a screen reader, and the status line speaks German; with LANG=C or an English
# locale every one of those texts is the English one. Driven through the accessibility
# interface, which reads the texts as shown.
TAVELO=$1
source "$(dirname "$0")/lib.sh"
unset LANGUAGE LC_ALL LC_MESSAGES || true
wl_init

# LANG | tab | frame | the keyword mode's frame inside it | its From box | its Delete |
# the mode switch | title | question | Yes | No | ready | done | Quit
cases=(
  "de_DE.UTF-8|Stapel|Dateiendung ändern|Mehrere Dateien umbenennen|Alte Endung|Löschen|Zum Endungsmodus wechseln|Bestätigung|Möchten Sie wirklich alle *.txt in diesem Ordner löschen?|Ja|Nein|Status: Bereit|Status: Abgeschlossen|Beenden"
  "C|Massive|Rename Files' Extension|Rename Massive Files|From Extension|Delete|Change to Extension Mode|Confirmation|Are you sure to delete all *.txt in this directory?|Yes|No|Status: Ready|Status: Completed|Quit"
  "en_US.UTF-8|Massive|Rename Files' Extension|Rename Massive Files|From Extension|Delete|Change to Extension Mode|Confirmation|Are you sure to delete all *.txt in this directory?|Yes|No|Status: Ready|Status: Completed|Quit"
)
for case in "${cases[@]}"; do
  IFS='|' read -r lang tab frame keyword from delete switch title question yes no ready done quit <<<"$case"
  xv_log "LANG=$lang"
  touch "$XV_FIXTURE/a.txt" "$XV_FIXTURE/b.txt" "$XV_FIXTURE/keep.md"
  LANG=$lang wl_start_tavelo
  # The keyword mode's frame lies in the extension mode's.
  wl_drive tab "$tab" press "$frame/$keyword/$switch" text "$frame/$from" txt wait-status "$ready" \
    press "$frame/$delete" question-reads "$title" "$question" answer "$title" "$no" \
    wait-status "$ready"
  xv_expect_files a.txt b.txt keep.md
  wl_drive press "$frame/$delete" answer "$title" "$yes" wait-status "$done"
  xv_expect_files keep.md
  wl_drive press "$quit"
  xv_expect_clean_exit "LANG=$lang: $quit"
  rm -f "$XV_FIXTURE"/*
done
xv_log "ok"
