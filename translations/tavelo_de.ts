<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Form1</name>
    <message>
        <source>Every new name is checked first: when some files cannot get theirs (the name is taken, or two files would get it), nothing is renamed unless you answer Yes to renaming the others. With the file list shown, each row shows what Rename will do to it. </source>
        <translation>Jeder neue Name wird zuerst geprüft: Können einige Dateien ihren neuen Namen nicht erhalten (der Name ist vergeben oder zwei Dateien würden ihn erhalten), wird nichts umbenannt, es sei denn, Sie stimmen dem Umbenennen der übrigen mit Ja zu. Bei angezeigter Dateiliste zeigt jede Zeile, was „Umbenennen“ mit ihrer Datei macht. </translation>
    </message>
    <message>
        <source>Current Path: </source>
        <translation>Ordner: </translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Massive</source>
        <translation>&amp;Stapel</translation>
    </message>
    <message>
        <source>&amp;Single</source>
        <translation>&amp;Einzeln</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Rename Files&apos; Extension</source>
        <translation>Dateiendung ändern</translation>
    </message>
    <message>
        <source>Rename Single File</source>
        <translation>Eine Datei umbenennen</translation>
    </message>
    <message>
        <source>Number of Files</source>
        <translation>Anzahl Dateien</translation>
    </message>
    <message>
        <source>From Extension</source>
        <translation>Alte Endung</translation>
    </message>
    <message>
        <source>To Extension</source>
        <translation>Neue Endung</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Moves the listed files to the Trash. </source>
        <translation>Verschiebt die aufgelisteten Dateien in den Papierkorb. </translation>
    </message>
    <message>
        <source>Renames the listed files. </source>
        <translation>Benennt die aufgelisteten Dateien um. </translation>
    </message>
    <message>
        <source>Change to Normal Mode</source>
        <translation>Zum Normalmodus wechseln</translation>
    </message>
    <message>
        <source>Rename Massive Files</source>
        <translation>Mehrere Dateien umbenennen</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>Change to Extension Mode</source>
        <translation>Zum Endungsmodus wechseln</translation>
    </message>
    <message>
        <source>Search Extension</source>
        <translation>Endung suchen</translation>
    </message>
    <message>
        <source>Choose the file you want to rename from the file list</source>
        <translation>Datei zum Umbenennen in der Liste wählen</translation>
    </message>
    <message>
        <source>Source Filename</source>
        <translation>Bisheriger Dateiname</translation>
    </message>
    <message>
        <source>Destination Filename</source>
        <translation>Neuer Dateiname</translation>
    </message>
    <message>
        <source>Moves the file to the Trash. </source>
        <translation>Verschiebt die Datei in den Papierkorb. </translation>
    </message>
    <message>
        <source>Renames the file. </source>
        <translation>Benennt die Datei um. </translation>
    </message>
    <message>
        <source>Display Files in Massive Mode</source>
        <translation>Stapel: Dateien anzeigen</translation>
    </message>
    <message>
        <source>Display Files in Single Mode</source>
        <translation>Einzeln: Dateien anzeigen</translation>
    </message>
    <message>
        <source>Disable Directory in Single Mode</source>
        <translation>Einzeln: Ordner ausblenden</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Setting Saved.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>(Build %1)</source>
        <translation>(Build %1)</translation>
    </message>
    <message>
        <source>Developed by</source>
        <translation>Entwickelt von</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>page tab</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>frame title</comment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>From</source>
        <comment>keyword</comment>
        <translation>Suche</translation>
    </message>
    <message>
        <source>To</source>
        <comment>keyword</comment>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Ctrl+Z undoes the last rename or delete; pressed again, the ones before.</source>
        <translation>Strg+Z macht das letzte Umbenennen oder Löschen rückgängig, erneut gedrückt auch die davor.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Status: Ready</source>
        <translation>Status: Bereit</translation>
    </message>
    <message>
        <source>Status: Not ready</source>
        <translation>Status: Nicht bereit</translation>
    </message>
    <message>
        <source>Status: Not Ready</source>
        <translation>Status: Nicht bereit</translation>
    </message>
    <message>
        <source>Status: cannot find any files</source>
        <translation>Status: Keine Dateien gefunden</translation>
    </message>
    <message>
        <source>Status: not support *.* rename</source>
        <translation>Status: *.* umbenennen nicht möglich</translation>
    </message>
    <message>
        <source>Status: not support *.* delete</source>
        <translation>Status: *.* löschen nicht möglich</translation>
    </message>
    <message>
        <source>Status: ERROR - </source>
        <translation>Status: FEHLER - </translation>
    </message>
    <message>
        <source>Status: no source file specified</source>
        <translation>Status: Keine Quelldatei angegeben</translation>
    </message>
    <message>
        <source>Status: assign rename target first</source>
        <translation>Status: Zuerst den neuen Namen angeben</translation>
    </message>
    <message>
        <source>Status: To and From cannot be the same</source>
        <translation>Status: Von und Nach dürfen nicht gleich sein</translation>
    </message>
    <message>
        <source>Status: Rename completed</source>
        <translation>Status: Umbenennen abgeschlossen</translation>
    </message>
    <message>
        <source>Status: Delete completed</source>
        <translation>Status: Löschen abgeschlossen</translation>
    </message>
    <message>
        <source>Status: Nothing to undo</source>
        <translation>Status: Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is damaged</source>
        <translation>Status: Rückgängig nicht möglich - das Protokoll ist beschädigt</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is not yours</source>
        <translation>Status: Rückgängig nicht möglich - das Protokoll gehört nicht Ihnen</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal cannot be read</source>
        <translation>Status: Rückgängig nicht möglich - das Protokoll ist nicht lesbar</translation>
    </message>
    <message>
        <source>Status: Cannot undo - </source>
        <translation>Status: Rückgängig nicht möglich - </translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is damaged</source>
        <translation>Status: Wiederholen nicht möglich - das Protokoll ist beschädigt</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is not yours</source>
        <translation>Status: Wiederholen nicht möglich - das Protokoll gehört nicht Ihnen</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal cannot be read</source>
        <translation>Status: Wiederholen nicht möglich - das Protokoll ist nicht lesbar</translation>
    </message>
    <message>
        <source>Status: Cannot redo - </source>
        <translation>Status: Wiederholen nicht möglich - </translation>
    </message>
    <message>
        <source>Status: Renamed to </source>
        <translation>Status: Umbenannt in </translation>
    </message>
    <message>
        <source>Status: Renaming </source>
        <translation>Status: Umbenennen: </translation>
    </message>
    <message>
        <source>Status: Deleting </source>
        <translation>Status: Löschen: </translation>
    </message>
    <message>
        <source>Status: Undoing </source>
        <translation>Status: Rückgängig: </translation>
    </message>
    <message>
        <source> Deleted</source>
        <translation> gelöscht</translation>
    </message>
    <message>
        <source> Restored</source>
        <translation> wiederhergestellt</translation>
    </message>
    <message>
        <source>Status: Completed</source>
        <translation>Status: Abgeschlossen</translation>
    </message>
    <message>
        <source>Status: Undo completed</source>
        <translation>Status: Rückgängig abgeschlossen</translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>Status: </translation>
    </message>
    <message>
        <source> does not exist</source>
        <translation> existiert nicht</translation>
    </message>
    <message>
        <source> could not be </source>
        <translation> konnte nicht </translation>
    </message>
    <message>
        <source>renamed</source>
        <translation>umbenannt werden</translation>
    </message>
    <message>
        <source>moved to the Trash</source>
        <translation>in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>renamed back</source>
        <translation>zurückbenannt werden</translation>
    </message>
    <message>
        <source>restored</source>
        <translation>wiederhergestellt werden</translation>
    </message>
    <message>
        <source>another file is already there</source>
        <translation>dort ist bereits eine andere Datei</translation>
    </message>
    <message>
        <source>a file named %1 is already there</source>
        <translation>eine Datei namens %1 ist bereits vorhanden</translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>sie ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>a folder has taken its place</source>
        <translation>ein Ordner hat ihren Platz eingenommen</translation>
    </message>
    <message>
        <source>the new name is not allowed</source>
        <translation>der neue Name ist nicht zulässig</translation>
    </message>
    <message>
        <source>access is refused</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>the volume is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the volume is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>sie wird gerade verwendet</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Stichwort</translation>
    </message>
    <message>
        <source>Enter the files&apos; entension you would like to rename</source>
        <translation>Geben Sie die Endung der umzubenennenden Dateien ein</translation>
    </message>
    <message>
        <source>This support rename any part of the filename including file extension</source>
        <translation>Ändert jeden Teil des Dateinamens, auch die Dateiendung</translation>
    </message>
    <message>
        <source>Setting Saved...</source>
        <translation>Gespeichert...</translation>
    </message>
    <message>
        <source>Error during saving...</source>
        <translation>Fehler beim Speichern...</translation>
    </message>
    <message>
        <source>Default setting loaded...</source>
        <translation>Standard geladen...</translation>
    </message>
    <message>
        <source> ERROR: No media in drive </source>
        <translation> FEHLER: Kein Medium im Laufwerk </translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Are you sure to delete this file?</source>
        <translation>Möchten Sie diese Datei wirklich löschen?</translation>
    </message>
    <message numerus="yes">
        <source>the interrupted rename of %n files</source>
        <translation>
            <numerusform>die unterbrochene Umbenennung von %n Datei</numerusform>
            <numerusform>die unterbrochene Umbenennung von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the rename of %n files</source>
        <translation>
            <numerusform>die Umbenennung von %n Datei</numerusform>
            <numerusform>die Umbenennung von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the interrupted delete of %n files</source>
        <translation>
            <numerusform>das unterbrochene Löschen von %n Datei</numerusform>
            <numerusform>das unterbrochene Löschen von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the delete of %n files</source>
        <translation>
            <numerusform>das Löschen von %n Datei</numerusform>
            <numerusform>das Löschen von %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo %1 in %2, done on %3?</source>
        <translation>%1 in %2 vom %3 rückgängig machen?</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files cannot be renamed: </source>
        <translation>
            <numerusform>%n von %1 Dateien kann nicht umbenannt werden: </numerusform>
            <numerusform>%n von %1 Dateien können nicht umbenannt werden: </numerusform>
        </translation>
    </message>
    <message>
        <source>. Rename the other one?</source>
        <translation>. Die andere umbenennen?</translation>
    </message>
    <message numerus="yes">
        <source>. Rename the other %n?</source>
        <translation>
            <numerusform>. Die übrige %n umbenennen?</numerusform>
            <numerusform>. Die übrigen %n umbenennen?</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there</source>
        <translation>„%1“ würde zu „%2“, das bereits vorhanden ist</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there as &quot;%3&quot;</source>
        <translation>„%1“ würde zu „%2“, das bereits als „%3“ vorhanden ist</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, as would &quot;%3&quot;</source>
        <translation>„%1“ würde zu „%2“, ebenso wie „%3“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would get a name that is not allowed</source>
        <translation>„%1“ würde einen unzulässigen Namen erhalten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer there</source>
        <translation>„%1“ ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>Are you sure to delete all *.</source>
        <translation>Möchten Sie wirklich alle *.</translation>
    </message>
    <message>
        <source> in this directory?</source>
        <translation> in diesem Ordner löschen?</translation>
    </message>
    <message>
        <source>Status: Nothing to redo</source>
        <translation>Status: Nichts zu wiederholen</translation>
    </message>
    <message>
        <source>Status: Redoing </source>
        <translation>Status: Wiederholen: </translation>
    </message>
    <message>
        <source>Status: Redo completed</source>
        <translation>Status: Wiederholen abgeschlossen</translation>
    </message>
    <message>
        <source>renamed again</source>
        <translation>erneut umbenannt werden</translation>
    </message>
    <message>
        <source>moved to the Trash again</source>
        <translation>erneut in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>Redo %1 in %2, first done on %3?</source>
        <translation>%1 in %2 vom %3 wiederholen?</translation>
    </message>
    <message>
        <source>Redo: rename of 1 file in %1, %2</source>
        <translation>Wiederholen: Umbenennung von 1 Datei in %1, %2</translation>
    </message>
    <message>
        <source>Redo: delete of 1 file in %1, %2</source>
        <translation>Wiederholen: Löschen von 1 Datei in %1, %2</translation>
    </message>
    <message>
        <source>Undo: rename of 1 file in %1, %2</source>
        <translation>Rückgängig: Umbenennung von 1 Datei in %1, %2</translation>
    </message>
    <message>
        <source>Undo: delete of 1 file in %1, %2</source>
        <translation>Rückgängig: Löschen von 1 Datei in %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>Redo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Wiederholen: Umbenennung von %Ln Datei in %1, %2</numerusform>
            <numerusform>Wiederholen: Umbenennung von %Ln Dateien in %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Redo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Wiederholen: Löschen von %Ln Datei in %1, %2</numerusform>
            <numerusform>Wiederholen: Löschen von %Ln Dateien in %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rückgängig: Umbenennung von %Ln Datei in %1, %2</numerusform>
            <numerusform>Rückgängig: Umbenennung von %Ln Dateien in %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rückgängig: Löschen von %Ln Datei in %1, %2</numerusform>
            <numerusform>Rückgängig: Löschen von %Ln Dateien in %1, %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nichts zu wiederholen</translation>
    </message>
    <message>
        <source>%1 undoes it. Right-click here for Undo and Redo.</source>
        <translation>%1 macht es rückgängig. Rechtsklick hier für Rückgängig und Wiederholen.</translation>
    </message>
    <message>
        <source>%1 or %2 does it again. Right-click here for Undo and Redo.</source>
        <translation>%1 oder %2 wiederholt es. Rechtsklick hier für Rückgängig und Wiederholen.</translation>
    </message>
</context>
</TS>
