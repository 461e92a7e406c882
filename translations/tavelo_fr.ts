<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Form1</name>
    <message>
        <source>Every new name is checked first: when some files cannot get theirs (the name is taken, or two files would get it), nothing is renamed unless you answer Yes to renaming the others. With the file list shown, each row shows what Rename will do to it. </source>
        <translation>Chaque nouveau nom est d’abord vérifié : si certains fichiers ne peuvent pas recevoir le leur (le nom est déjà pris, ou deux fichiers le recevraient), rien n’est renommé, sauf si vous répondez Oui pour renommer les autres. Quand la liste des fichiers est affichée, chaque ligne montre ce que Renommer fera de son fichier. </translation>
    </message>
    <message>
        <source>Current Path: </source>
        <translation>Dossier : </translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Massive</source>
        <translation>&amp;Lot</translation>
    </message>
    <message>
        <source>&amp;Single</source>
        <translation>&amp;Unique</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Rename Files&apos; Extension</source>
        <translation>Changer l’extension</translation>
    </message>
    <message>
        <source>Rename Single File</source>
        <translation>Renommer un fichier</translation>
    </message>
    <message>
        <source>Number of Files</source>
        <translation>Nb de fichiers</translation>
    </message>
    <message>
        <source>From Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>To Extension</source>
        <translation>Nouvelle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Moves the listed files to the Trash. </source>
        <translation>Met les fichiers listés à la corbeille. </translation>
    </message>
    <message>
        <source>Renames the listed files. </source>
        <translation>Renomme les fichiers listés. </translation>
    </message>
    <message>
        <source>Change to Normal Mode</source>
        <translation>Passer en mode normal</translation>
    </message>
    <message>
        <source>Rename Massive Files</source>
        <translation>Renommer plusieurs fichiers</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Vers</translation>
    </message>
    <message>
        <source>Change to Extension Mode</source>
        <translation>Passer en mode extension</translation>
    </message>
    <message>
        <source>Search Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Choose the file you want to rename from the file list</source>
        <translation>Choisissez dans la liste le fichier à renommer</translation>
    </message>
    <message>
        <source>Source Filename</source>
        <translation>Nom actuel du fichier</translation>
    </message>
    <message>
        <source>Destination Filename</source>
        <translation>Nouveau nom du fichier</translation>
    </message>
    <message>
        <source>Moves the file to the Trash. </source>
        <translation>Met le fichier à la corbeille. </translation>
    </message>
    <message>
        <source>Renames the file. </source>
        <translation>Renomme le fichier. </translation>
    </message>
    <message>
        <source>Display Files in Massive Mode</source>
        <translation>Fichiers en mode multiple</translation>
    </message>
    <message>
        <source>Display Files in Single Mode</source>
        <translation>Fichiers en mode unique</translation>
    </message>
    <message>
        <source>Disable Directory in Single Mode</source>
        <translation>Masquer les dossiers en mode unique</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Setting Saved.</source>
        <translation>Enregistré.</translation>
    </message>
    <message>
        <source>(Build %1)</source>
        <translation>(build %1)</translation>
    </message>
    <message>
        <source>Developed by</source>
        <translation>Développé par</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>page tab</comment>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>frame title</comment>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>From</source>
        <comment>keyword</comment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>To</source>
        <comment>keyword</comment>
        <translation>Par</translation>
    </message>
    <message>
        <source>Ctrl+Z undoes the last rename or delete; pressed again, the ones before.</source>
        <translation>Ctrl+Z annule le dernier renommage ou la dernière suppression ; pressé à nouveau, les précédents.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Status: Ready</source>
        <translation>État : prêt</translation>
    </message>
    <message>
        <source>Status: Not ready</source>
        <translation>État : pas prêt</translation>
    </message>
    <message>
        <source>Status: Not Ready</source>
        <translation>État : pas prêt</translation>
    </message>
    <message>
        <source>Status: cannot find any files</source>
        <translation>État : aucun fichier trouvé</translation>
    </message>
    <message>
        <source>Status: not support *.* rename</source>
        <translation>État : renommer *.* impossible</translation>
    </message>
    <message>
        <source>Status: not support *.* delete</source>
        <translation>État : supprimer *.* impossible</translation>
    </message>
    <message>
        <source>Status: ERROR - </source>
        <translation>État : ERREUR - </translation>
    </message>
    <message>
        <source>Status: no source file specified</source>
        <translation>État : aucun fichier source indiqué</translation>
    </message>
    <message>
        <source>Status: assign rename target first</source>
        <translation>État : indiquez d’abord le nouveau nom</translation>
    </message>
    <message>
        <source>Status: To and From cannot be the same</source>
        <translation>État : De et Vers doivent être différents</translation>
    </message>
    <message>
        <source>Status: Rename completed</source>
        <translation>État : renommage terminé</translation>
    </message>
    <message>
        <source>Status: Delete completed</source>
        <translation>État : suppression terminée</translation>
    </message>
    <message>
        <source>Status: Nothing to undo</source>
        <translation>État : rien à annuler</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is damaged</source>
        <translation>État : annulation impossible - le journal est endommagé</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is not yours</source>
        <translation>État : annulation impossible - le journal ne vous appartient pas</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal cannot be read</source>
        <translation>État : annulation impossible - le journal est illisible</translation>
    </message>
    <message>
        <source>Status: Cannot undo - </source>
        <translation>État : annulation impossible - </translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is damaged</source>
        <translation>État : rétablissement impossible - le journal est endommagé</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is not yours</source>
        <translation>État : rétablissement impossible - le journal ne vous appartient pas</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal cannot be read</source>
        <translation>État : rétablissement impossible - le journal est illisible</translation>
    </message>
    <message>
        <source>Status: Cannot redo - </source>
        <translation>État : rétablissement impossible - </translation>
    </message>
    <message>
        <source>Status: Renamed to </source>
        <translation>État : renommé en </translation>
    </message>
    <message>
        <source>Status: Renaming </source>
        <translation>État : renommage de </translation>
    </message>
    <message>
        <source>Status: Deleting </source>
        <translation>État : suppression de </translation>
    </message>
    <message>
        <source>Status: Undoing </source>
        <translation>État : annulation de </translation>
    </message>
    <message>
        <source> Deleted</source>
        <translation> supprimé</translation>
    </message>
    <message>
        <source> Restored</source>
        <translation> restauré</translation>
    </message>
    <message>
        <source>Status: Completed</source>
        <translation>État : terminé</translation>
    </message>
    <message>
        <source>Status: Undo completed</source>
        <translation>État : annulation terminée</translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>État : </translation>
    </message>
    <message>
        <source> does not exist</source>
        <translation> n’existe pas</translation>
    </message>
    <message>
        <source> could not be </source>
        <translation> n’a pas pu être </translation>
    </message>
    <message>
        <source>renamed</source>
        <translation>renommé</translation>
    </message>
    <message>
        <source>moved to the Trash</source>
        <translation>mis à la corbeille</translation>
    </message>
    <message>
        <source>renamed back</source>
        <translation>remis à son ancien nom</translation>
    </message>
    <message>
        <source>restored</source>
        <translation>restauré</translation>
    </message>
    <message>
        <source>another file is already there</source>
        <translation>un autre fichier s’y trouve déjà</translation>
    </message>
    <message>
        <source>a file named %1 is already there</source>
        <translation>un fichier nommé %1 existe déjà</translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>il n’existe plus</translation>
    </message>
    <message>
        <source>a folder has taken its place</source>
        <translation>un dossier a pris sa place</translation>
    </message>
    <message>
        <source>the new name is not allowed</source>
        <translation>le nouveau nom n’est pas autorisé</translation>
    </message>
    <message>
        <source>access is refused</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>the volume is read-only</source>
        <translation>le volume est en lecture seule</translation>
    </message>
    <message>
        <source>the volume is full</source>
        <translation>le volume est plein</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>il est en cours d’utilisation</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Mot-clé</translation>
    </message>
    <message>
        <source>Enter the files&apos; entension you would like to rename</source>
        <translation>Saisissez l’extension des fichiers à renommer</translation>
    </message>
    <message>
        <source>This support rename any part of the filename including file extension</source>
        <translation>Renomme toute partie du nom de fichier, extension comprise</translation>
    </message>
    <message>
        <source>Setting Saved...</source>
        <translation>Enregistré...</translation>
    </message>
    <message>
        <source>Error during saving...</source>
        <translation>Erreur d’enregistrement...</translation>
    </message>
    <message>
        <source>Default setting loaded...</source>
        <translation>Défauts rétablis...</translation>
    </message>
    <message>
        <source> ERROR: No media in drive </source>
        <translation> ERREUR : aucun support dans le lecteur </translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Are you sure to delete this file?</source>
        <translation>Voulez-vous vraiment supprimer ce fichier ?</translation>
    </message>
    <message numerus="yes">
        <source>the interrupted rename of %n files</source>
        <translation>
            <numerusform>le renommage interrompu de %n fichier</numerusform>
            <numerusform>le renommage interrompu de %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the rename of %n files</source>
        <translation>
            <numerusform>le renommage de %n fichier</numerusform>
            <numerusform>le renommage de %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the interrupted delete of %n files</source>
        <translation>
            <numerusform>la suppression interrompue de %n fichier</numerusform>
            <numerusform>la suppression interrompue de %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the delete of %n files</source>
        <translation>
            <numerusform>la suppression de %n fichier</numerusform>
            <numerusform>la suppression de %n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo %1 in %2, done on %3?</source>
        <translation>Annuler %1 dans %2, effectué le %3 ?</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files cannot be renamed: </source>
        <translation>
            <numerusform>%n fichier sur %1 ne peut pas être renommé : </numerusform>
            <numerusform>%n fichiers sur %1 ne peuvent pas être renommés : </numerusform>
        </translation>
    </message>
    <message>
        <source>. Rename the other one?</source>
        <translation>. Renommer l’autre ?</translation>
    </message>
    <message numerus="yes">
        <source>. Rename the other %n?</source>
        <translation>
            <numerusform>. Renommer l’autre ?</numerusform>
            <numerusform>. Renommer les %n autres ?</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there</source>
        <translation>« %1 » deviendrait « %2 », qui existe déjà</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there as &quot;%3&quot;</source>
        <translation>« %1 » deviendrait « %2 », qui existe déjà sous le nom « %3 »</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, as would &quot;%3&quot;</source>
        <translation>« %1 » deviendrait « %2 », tout comme « %3 »</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would get a name that is not allowed</source>
        <translation>« %1 » recevrait un nom non autorisé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer there</source>
        <translation>« %1 » n’existe plus</translation>
    </message>
    <message>
        <source>Are you sure to delete all *.</source>
        <translation>Voulez-vous vraiment supprimer tous les *.</translation>
    </message>
    <message>
        <source> in this directory?</source>
        <translation> de ce dossier ?</translation>
    </message>
    <message>
        <source>Status: Nothing to redo</source>
        <translation>État : rien à rétablir</translation>
    </message>
    <message>
        <source>Status: Redoing </source>
        <translation>État : rétablissement de </translation>
    </message>
    <message>
        <source>Status: Redo completed</source>
        <translation>État : rétablissement terminé</translation>
    </message>
    <message>
        <source>renamed again</source>
        <translation>renommé à nouveau</translation>
    </message>
    <message>
        <source>moved to the Trash again</source>
        <translation>remis à la corbeille</translation>
    </message>
    <message>
        <source>Redo %1 in %2, first done on %3?</source>
        <translation>Rétablir %1 dans %2, effectué le %3 ?</translation>
    </message>
    <message>
        <source>Redo: rename of 1 file in %1, %2</source>
        <translation>Rétablir : renommage de 1 fichier dans %1, %2</translation>
    </message>
    <message>
        <source>Redo: delete of 1 file in %1, %2</source>
        <translation>Rétablir : suppression de 1 fichier dans %1, %2</translation>
    </message>
    <message>
        <source>Undo: rename of 1 file in %1, %2</source>
        <translation>Annuler : renommage de 1 fichier dans %1, %2</translation>
    </message>
    <message>
        <source>Undo: delete of 1 file in %1, %2</source>
        <translation>Annuler : suppression de 1 fichier dans %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>Redo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rétablir : renommage de %Ln fichier dans %1, %2</numerusform>
            <numerusform>Rétablir : renommage de %Ln fichiers dans %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Redo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rétablir : suppression de %Ln fichier dans %1, %2</numerusform>
            <numerusform>Rétablir : suppression de %Ln fichiers dans %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Annuler : renommage de %Ln fichier dans %1, %2</numerusform>
            <numerusform>Annuler : renommage de %Ln fichiers dans %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Annuler : suppression de %Ln fichier dans %1, %2</numerusform>
            <numerusform>Annuler : suppression de %Ln fichiers dans %1, %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Rien à annuler</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Rien à rétablir</translation>
    </message>
    <message>
        <source>%1 undoes it. Right-click here for Undo and Redo.</source>
        <translation>%1 l’annule. Clic droit ici pour Annuler et Rétablir.</translation>
    </message>
    <message>
        <source>%1 or %2 does it again. Right-click here for Undo and Redo.</source>
        <translation>%1 ou %2 le rétablit. Clic droit ici pour Annuler et Rétablir.</translation>
    </message>
</context>
</TS>
