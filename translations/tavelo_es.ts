<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Form1</name>
    <message>
        <source>Every new name is checked first: when some files cannot get theirs (the name is taken, or two files would get it), nothing is renamed unless you answer Yes to renaming the others. With the file list shown, each row shows what Rename will do to it. </source>
        <translation>Cada nombre nuevo se comprueba primero: si algunos archivos no pueden recibir el suyo (el nombre ya está ocupado o dos archivos lo recibirían), no se renombra nada a menos que responda Sí para renombrar los demás. Con la lista de archivos visible, cada fila muestra lo que Renombrar hará con su archivo. </translation>
    </message>
    <message>
        <source>Current Path: </source>
        <translation>Carpeta: </translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Massive</source>
        <translation>&amp;Lote</translation>
    </message>
    <message>
        <source>&amp;Single</source>
        <translation>&amp;Individual</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Acerca &amp;de</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Rename Files&apos; Extension</source>
        <translation>Cambiar la extensión</translation>
    </message>
    <message>
        <source>Rename Single File</source>
        <translation>Renombrar un archivo</translation>
    </message>
    <message>
        <source>Number of Files</source>
        <translation>N.º de archivos</translation>
    </message>
    <message>
        <source>From Extension</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>To Extension</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Moves the listed files to the Trash. </source>
        <translation>Mueve los archivos de la lista a la papelera. </translation>
    </message>
    <message>
        <source>Renames the listed files. </source>
        <translation>Renombra los archivos de la lista. </translation>
    </message>
    <message>
        <source>Change to Normal Mode</source>
        <translation>Cambiar a modo normal</translation>
    </message>
    <message>
        <source>Rename Massive Files</source>
        <translation>Renombrar varios archivos</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Change to Extension Mode</source>
        <translation>Cambiar a modo extensión</translation>
    </message>
    <message>
        <source>Search Extension</source>
        <translation>Buscar extensión</translation>
    </message>
    <message>
        <source>Choose the file you want to rename from the file list</source>
        <translation>Elija en la lista el archivo que desea renombrar</translation>
    </message>
    <message>
        <source>Source Filename</source>
        <translation>Nombre actual del archivo</translation>
    </message>
    <message>
        <source>Destination Filename</source>
        <translation>Nombre nuevo del archivo</translation>
    </message>
    <message>
        <source>Moves the file to the Trash. </source>
        <translation>Mueve el archivo a la papelera. </translation>
    </message>
    <message>
        <source>Renames the file. </source>
        <translation>Renombra el archivo. </translation>
    </message>
    <message>
        <source>Display Files in Massive Mode</source>
        <translation>Archivos en modo lote</translation>
    </message>
    <message>
        <source>Display Files in Single Mode</source>
        <translation>Archivos en modo individual</translation>
    </message>
    <message>
        <source>Disable Directory in Single Mode</source>
        <translation>Ocultar carpetas en modo individual</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Setting Saved.</source>
        <translation>Guardado.</translation>
    </message>
    <message>
        <source>(Build %1)</source>
        <translation>(build %1)</translation>
    </message>
    <message>
        <source>Developed by</source>
        <translation>Desarrollado por</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>page tab</comment>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>frame title</comment>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>From</source>
        <comment>keyword</comment>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>To</source>
        <comment>keyword</comment>
        <translation>Por</translation>
    </message>
    <message>
        <source>Ctrl+Z undoes the last rename or delete; pressed again, the ones before.</source>
        <translation>Ctrl+Z deshace el último cambio de nombre o la última eliminación; pulsado de nuevo, los anteriores.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Status: Ready</source>
        <translation>Estado: listo</translation>
    </message>
    <message>
        <source>Status: Not ready</source>
        <translation>Estado: no listo</translation>
    </message>
    <message>
        <source>Status: Not Ready</source>
        <translation>Estado: no listo</translation>
    </message>
    <message>
        <source>Status: cannot find any files</source>
        <translation>Estado: no se encontró ningún archivo</translation>
    </message>
    <message>
        <source>Status: not support *.* rename</source>
        <translation>Estado: no se puede renombrar *.*</translation>
    </message>
    <message>
        <source>Status: not support *.* delete</source>
        <translation>Estado: no se puede eliminar *.*</translation>
    </message>
    <message>
        <source>Status: ERROR - </source>
        <translation>Estado: ERROR - </translation>
    </message>
    <message>
        <source>Status: no source file specified</source>
        <translation>Estado: no se indicó el archivo de origen</translation>
    </message>
    <message>
        <source>Status: assign rename target first</source>
        <translation>Estado: indique primero el nombre nuevo</translation>
    </message>
    <message>
        <source>Status: To and From cannot be the same</source>
        <translation>Estado: De y A no pueden ser iguales</translation>
    </message>
    <message>
        <source>Status: Rename completed</source>
        <translation>Estado: cambio de nombre completado</translation>
    </message>
    <message>
        <source>Status: Delete completed</source>
        <translation>Estado: eliminación completada</translation>
    </message>
    <message>
        <source>Status: Nothing to undo</source>
        <translation>Estado: nada que deshacer</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is damaged</source>
        <translation>Estado: no se puede deshacer - el registro está dañado</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is not yours</source>
        <translation>Estado: no se puede deshacer - el registro no es suyo</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal cannot be read</source>
        <translation>Estado: no se puede deshacer - el registro no se puede leer</translation>
    </message>
    <message>
        <source>Status: Cannot undo - </source>
        <translation>Estado: no se puede deshacer - </translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is damaged</source>
        <translation>Estado: no se puede rehacer - el registro está dañado</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is not yours</source>
        <translation>Estado: no se puede rehacer - el registro no es suyo</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal cannot be read</source>
        <translation>Estado: no se puede rehacer - el registro no se puede leer</translation>
    </message>
    <message>
        <source>Status: Cannot redo - </source>
        <translation>Estado: no se puede rehacer - </translation>
    </message>
    <message>
        <source>Status: Renamed to </source>
        <translation>Estado: renombrado a </translation>
    </message>
    <message>
        <source>Status: Renaming </source>
        <translation>Estado: renombrando </translation>
    </message>
    <message>
        <source>Status: Deleting </source>
        <translation>Estado: eliminando </translation>
    </message>
    <message>
        <source>Status: Undoing </source>
        <translation>Estado: deshaciendo </translation>
    </message>
    <message>
        <source> Deleted</source>
        <translation> eliminado</translation>
    </message>
    <message>
        <source> Restored</source>
        <translation> restaurado</translation>
    </message>
    <message>
        <source>Status: Completed</source>
        <translation>Estado: completado</translation>
    </message>
    <message>
        <source>Status: Undo completed</source>
        <translation>Estado: deshacer completado</translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>Estado: </translation>
    </message>
    <message>
        <source> does not exist</source>
        <translation> no existe</translation>
    </message>
    <message>
        <source> could not be </source>
        <translation> no se pudo </translation>
    </message>
    <message>
        <source>renamed</source>
        <translation>renombrar</translation>
    </message>
    <message>
        <source>moved to the Trash</source>
        <translation>mover a la papelera</translation>
    </message>
    <message>
        <source>renamed back</source>
        <translation>devolver a su nombre anterior</translation>
    </message>
    <message>
        <source>restored</source>
        <translation>restaurar</translation>
    </message>
    <message>
        <source>another file is already there</source>
        <translation>ya hay otro archivo en su lugar</translation>
    </message>
    <message>
        <source>a file named %1 is already there</source>
        <translation>ya existe un archivo llamado %1</translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>ya no existe</translation>
    </message>
    <message>
        <source>a folder has taken its place</source>
        <translation>una carpeta ha ocupado su lugar</translation>
    </message>
    <message>
        <source>the new name is not allowed</source>
        <translation>el nombre nuevo no está permitido</translation>
    </message>
    <message>
        <source>access is refused</source>
        <translation>acceso denegado</translation>
    </message>
    <message>
        <source>the volume is read-only</source>
        <translation>el volumen es de solo lectura</translation>
    </message>
    <message>
        <source>the volume is full</source>
        <translation>el volumen está lleno</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>está en uso</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Palabra</translation>
    </message>
    <message>
        <source>Enter the files&apos; entension you would like to rename</source>
        <translation>Escriba la extensión de los archivos que desea renombrar</translation>
    </message>
    <message>
        <source>This support rename any part of the filename including file extension</source>
        <translation>Renombra cualquier parte del nombre del archivo, incluida la extensión</translation>
    </message>
    <message>
        <source>Setting Saved...</source>
        <translation>Guardado...</translation>
    </message>
    <message>
        <source>Error during saving...</source>
        <translation>Error al guardar...</translation>
    </message>
    <message>
        <source>Default setting loaded...</source>
        <translation>Valores restablecidos...</translation>
    </message>
    <message>
        <source> ERROR: No media in drive </source>
        <translation> ERROR: no hay soporte en la unidad </translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>Are you sure to delete this file?</source>
        <translation>¿Seguro que desea eliminar este archivo?</translation>
    </message>
    <message numerus="yes">
        <source>the interrupted rename of %n files</source>
        <translation>
            <numerusform>el cambio de nombre interrumpido de %n archivo</numerusform>
            <numerusform>el cambio de nombre interrumpido de %n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the rename of %n files</source>
        <translation>
            <numerusform>el cambio de nombre de %n archivo</numerusform>
            <numerusform>el cambio de nombre de %n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the interrupted delete of %n files</source>
        <translation>
            <numerusform>la eliminación interrumpida de %n archivo</numerusform>
            <numerusform>la eliminación interrumpida de %n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the delete of %n files</source>
        <translation>
            <numerusform>la eliminación de %n archivo</numerusform>
            <numerusform>la eliminación de %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo %1 in %2, done on %3?</source>
        <translation>¿Deshacer %1 en %2, realizado el %3?</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files cannot be renamed: </source>
        <translation>
            <numerusform>%n de %1 archivos no se puede renombrar: </numerusform>
            <numerusform>%n de %1 archivos no se pueden renombrar: </numerusform>
        </translation>
    </message>
    <message>
        <source>. Rename the other one?</source>
        <translation>. ¿Renombrar el otro?</translation>
    </message>
    <message numerus="yes">
        <source>. Rename the other %n?</source>
        <translation>
            <numerusform>. ¿Renombrar el otro?</numerusform>
            <numerusform>. ¿Renombrar los otros %n?</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there</source>
        <translation>«%1» pasaría a ser «%2», que ya existe</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there as &quot;%3&quot;</source>
        <translation>«%1» pasaría a ser «%2», que ya existe como «%3»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, as would &quot;%3&quot;</source>
        <translation>«%1» pasaría a ser «%2», igual que «%3»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would get a name that is not allowed</source>
        <translation>«%1» recibiría un nombre no permitido</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer there</source>
        <translation>«%1» ya no existe</translation>
    </message>
    <message>
        <source>Are you sure to delete all *.</source>
        <translation>¿Seguro que desea eliminar todos los *.</translation>
    </message>
    <message>
        <source> in this directory?</source>
        <translation> de esta carpeta?</translation>
    </message>
    <message>
        <source>Status: Nothing to redo</source>
        <translation>Estado: nada que rehacer</translation>
    </message>
    <message>
        <source>Status: Redoing </source>
        <translation>Estado: rehaciendo </translation>
    </message>
    <message>
        <source>Status: Redo completed</source>
        <translation>Estado: rehacer completado</translation>
    </message>
    <message>
        <source>renamed again</source>
        <translation>volver a cambiar de nombre</translation>
    </message>
    <message>
        <source>moved to the Trash again</source>
        <translation>volver a mover a la papelera</translation>
    </message>
    <message>
        <source>Redo %1 in %2, first done on %3?</source>
        <translation>¿Rehacer %1 en %2, realizado el %3?</translation>
    </message>
    <message>
        <source>Redo: rename of 1 file in %1, %2</source>
        <translation>Rehacer: cambio de nombre de 1 archivo en %1, %2</translation>
    </message>
    <message>
        <source>Redo: delete of 1 file in %1, %2</source>
        <translation>Rehacer: eliminación de 1 archivo en %1, %2</translation>
    </message>
    <message>
        <source>Undo: rename of 1 file in %1, %2</source>
        <translation>Deshacer: cambio de nombre de 1 archivo en %1, %2</translation>
    </message>
    <message>
        <source>Undo: delete of 1 file in %1, %2</source>
        <translation>Deshacer: eliminación de 1 archivo en %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>Redo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rehacer: cambio de nombre de %Ln archivo en %1, %2</numerusform>
            <numerusform>Rehacer: cambio de nombre de %Ln archivos en %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Redo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Rehacer: eliminación de %Ln archivo en %1, %2</numerusform>
            <numerusform>Rehacer: eliminación de %Ln archivos en %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Deshacer: cambio de nombre de %Ln archivo en %1, %2</numerusform>
            <numerusform>Deshacer: cambio de nombre de %Ln archivos en %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Deshacer: eliminación de %Ln archivo en %1, %2</numerusform>
            <numerusform>Deshacer: eliminación de %Ln archivos en %1, %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nada que deshacer</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nada que rehacer</translation>
    </message>
    <message>
        <source>%1 undoes it. Right-click here for Undo and Redo.</source>
        <translation>%1 lo deshace. Clic derecho aquí para Deshacer y Rehacer.</translation>
    </message>
    <message>
        <source>%1 or %2 does it again. Right-click here for Undo and Redo.</source>
        <translation>%1 o %2 lo rehace. Clic derecho aquí para Deshacer y Rehacer.</translation>
    </message>
</context>
</TS>
