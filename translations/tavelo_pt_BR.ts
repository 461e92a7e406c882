<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Form1</name>
    <message>
        <source>Every new name is checked first: when some files cannot get theirs (the name is taken, or two files would get it), nothing is renamed unless you answer Yes to renaming the others. With the file list shown, each row shows what Rename will do to it. </source>
        <translation>Cada novo nome é verificado antes: se alguns arquivos não puderem receber o seu (o nome já existe ou dois arquivos o receberiam), nada é renomeado, a menos que você responda Sim para renomear os demais. Com a lista de arquivos visível, cada linha mostra o que Renomear fará com o seu arquivo. </translation>
    </message>
    <message>
        <source>Current Path: </source>
        <translation>Pasta: </translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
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
        <translation>S&amp;obre</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Rename Files&apos; Extension</source>
        <translation>Alterar a extensão</translation>
    </message>
    <message>
        <source>Rename Single File</source>
        <translation>Renomear um arquivo</translation>
    </message>
    <message>
        <source>Number of Files</source>
        <translation>Nº de arquivos</translation>
    </message>
    <message>
        <source>From Extension</source>
        <translation>Extensão</translation>
    </message>
    <message>
        <source>To Extension</source>
        <translation>Nova</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Moves the listed files to the Trash. </source>
        <translation>Move os arquivos listados para a lixeira. </translation>
    </message>
    <message>
        <source>Renames the listed files. </source>
        <translation>Renomeia os arquivos listados. </translation>
    </message>
    <message>
        <source>Change to Normal Mode</source>
        <translation>Mudar para o modo normal</translation>
    </message>
    <message>
        <source>Rename Massive Files</source>
        <translation>Renomear vários arquivos</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Change to Extension Mode</source>
        <translation>Mudar para o modo extensão</translation>
    </message>
    <message>
        <source>Search Extension</source>
        <translation>Buscar extensão</translation>
    </message>
    <message>
        <source>Choose the file you want to rename from the file list</source>
        <translation>Escolha na lista o arquivo que deseja renomear</translation>
    </message>
    <message>
        <source>Source Filename</source>
        <translation>Nome atual do arquivo</translation>
    </message>
    <message>
        <source>Destination Filename</source>
        <translation>Novo nome do arquivo</translation>
    </message>
    <message>
        <source>Moves the file to the Trash. </source>
        <translation>Move o arquivo para a lixeira. </translation>
    </message>
    <message>
        <source>Renames the file. </source>
        <translation>Renomeia o arquivo. </translation>
    </message>
    <message>
        <source>Display Files in Massive Mode</source>
        <translation>Arquivos no modo lote</translation>
    </message>
    <message>
        <source>Display Files in Single Mode</source>
        <translation>Arquivos no modo individual</translation>
    </message>
    <message>
        <source>Disable Directory in Single Mode</source>
        <translation>Ocultar pastas no modo individual</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Setting Saved.</source>
        <translation>Salvo.</translation>
    </message>
    <message>
        <source>(Build %1)</source>
        <translation>(build %1)</translation>
    </message>
    <message>
        <source>Developed by</source>
        <translation>Desenvolvido por</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>page tab</comment>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>frame title</comment>
        <translation>Configurações</translation>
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
        <translation>Ctrl+Z desfaz a última renomeação ou exclusão; pressionado de novo, as anteriores.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Status: Ready</source>
        <translation>Status: pronto</translation>
    </message>
    <message>
        <source>Status: Not ready</source>
        <translation>Status: não pronto</translation>
    </message>
    <message>
        <source>Status: Not Ready</source>
        <translation>Status: não pronto</translation>
    </message>
    <message>
        <source>Status: cannot find any files</source>
        <translation>Status: nenhum arquivo encontrado</translation>
    </message>
    <message>
        <source>Status: not support *.* rename</source>
        <translation>Status: não é possível renomear *.*</translation>
    </message>
    <message>
        <source>Status: not support *.* delete</source>
        <translation>Status: não é possível excluir *.*</translation>
    </message>
    <message>
        <source>Status: ERROR - </source>
        <translation>Status: ERRO - </translation>
    </message>
    <message>
        <source>Status: no source file specified</source>
        <translation>Status: nenhum arquivo de origem informado</translation>
    </message>
    <message>
        <source>Status: assign rename target first</source>
        <translation>Status: informe primeiro o novo nome</translation>
    </message>
    <message>
        <source>Status: To and From cannot be the same</source>
        <translation>Status: De e Para não podem ser iguais</translation>
    </message>
    <message>
        <source>Status: Rename completed</source>
        <translation>Status: renomeação concluída</translation>
    </message>
    <message>
        <source>Status: Delete completed</source>
        <translation>Status: exclusão concluída</translation>
    </message>
    <message>
        <source>Status: Nothing to undo</source>
        <translation>Status: nada para desfazer</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is damaged</source>
        <translation>Status: não é possível desfazer - o registro está danificado</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is not yours</source>
        <translation>Status: não é possível desfazer - o registro não é seu</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal cannot be read</source>
        <translation>Status: não é possível desfazer - o registro não pode ser lido</translation>
    </message>
    <message>
        <source>Status: Cannot undo - </source>
        <translation>Status: não é possível desfazer - </translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is damaged</source>
        <translation>Status: não é possível refazer - o registro está danificado</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is not yours</source>
        <translation>Status: não é possível refazer - o registro não é seu</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal cannot be read</source>
        <translation>Status: não é possível refazer - o registro não pode ser lido</translation>
    </message>
    <message>
        <source>Status: Cannot redo - </source>
        <translation>Status: não é possível refazer - </translation>
    </message>
    <message>
        <source>Status: Renamed to </source>
        <translation>Status: renomeado para </translation>
    </message>
    <message>
        <source>Status: Renaming </source>
        <translation>Status: renomeando </translation>
    </message>
    <message>
        <source>Status: Deleting </source>
        <translation>Status: excluindo </translation>
    </message>
    <message>
        <source>Status: Undoing </source>
        <translation>Status: desfazendo </translation>
    </message>
    <message>
        <source> Deleted</source>
        <translation> excluído</translation>
    </message>
    <message>
        <source> Restored</source>
        <translation> restaurado</translation>
    </message>
    <message>
        <source>Status: Completed</source>
        <translation>Status: concluído</translation>
    </message>
    <message>
        <source>Status: Undo completed</source>
        <translation>Status: desfazer concluído</translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>Status: </translation>
    </message>
    <message>
        <source> does not exist</source>
        <translation> não existe</translation>
    </message>
    <message>
        <source> could not be </source>
        <translation> não pôde ser </translation>
    </message>
    <message>
        <source>renamed</source>
        <translation>renomeado</translation>
    </message>
    <message>
        <source>moved to the Trash</source>
        <translation>movido para a lixeira</translation>
    </message>
    <message>
        <source>renamed back</source>
        <translation>renomeado de volta</translation>
    </message>
    <message>
        <source>restored</source>
        <translation>restaurado</translation>
    </message>
    <message>
        <source>another file is already there</source>
        <translation>já existe outro arquivo no lugar</translation>
    </message>
    <message>
        <source>a file named %1 is already there</source>
        <translation>já existe um arquivo chamado %1</translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>ele não existe mais</translation>
    </message>
    <message>
        <source>a folder has taken its place</source>
        <translation>uma pasta tomou o seu lugar</translation>
    </message>
    <message>
        <source>the new name is not allowed</source>
        <translation>o novo nome não é permitido</translation>
    </message>
    <message>
        <source>access is refused</source>
        <translation>acesso negado</translation>
    </message>
    <message>
        <source>the volume is read-only</source>
        <translation>o volume é somente leitura</translation>
    </message>
    <message>
        <source>the volume is full</source>
        <translation>o volume está cheio</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>ele está em uso</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Palavra</translation>
    </message>
    <message>
        <source>Enter the files&apos; entension you would like to rename</source>
        <translation>Digite a extensão dos arquivos que deseja renomear</translation>
    </message>
    <message>
        <source>This support rename any part of the filename including file extension</source>
        <translation>Renomeia qualquer parte do nome do arquivo, inclusive a extensão</translation>
    </message>
    <message>
        <source>Setting Saved...</source>
        <translation>Salvo...</translation>
    </message>
    <message>
        <source>Error during saving...</source>
        <translation>Erro ao salvar...</translation>
    </message>
    <message>
        <source>Default setting loaded...</source>
        <translation>Padrão restaurado...</translation>
    </message>
    <message>
        <source> ERROR: No media in drive </source>
        <translation> ERRO: nenhuma mídia na unidade </translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmação</translation>
    </message>
    <message>
        <source>Are you sure to delete this file?</source>
        <translation>Tem certeza de que deseja excluir este arquivo?</translation>
    </message>
    <message numerus="yes">
        <source>the interrupted rename of %n files</source>
        <translation>
            <numerusform>a renomeação interrompida de %n arquivo</numerusform>
            <numerusform>a renomeação interrompida de %n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the rename of %n files</source>
        <translation>
            <numerusform>a renomeação de %n arquivo</numerusform>
            <numerusform>a renomeação de %n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the interrupted delete of %n files</source>
        <translation>
            <numerusform>a exclusão interrompida de %n arquivo</numerusform>
            <numerusform>a exclusão interrompida de %n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the delete of %n files</source>
        <translation>
            <numerusform>a exclusão de %n arquivo</numerusform>
            <numerusform>a exclusão de %n arquivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo %1 in %2, done on %3?</source>
        <translation>Desfazer %1 em %2, feita em %3?</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files cannot be renamed: </source>
        <translation>
            <numerusform>%n de %1 arquivos não pode ser renomeado: </numerusform>
            <numerusform>%n de %1 arquivos não podem ser renomeados: </numerusform>
        </translation>
    </message>
    <message>
        <source>. Rename the other one?</source>
        <translation>. Renomear o outro?</translation>
    </message>
    <message numerus="yes">
        <source>. Rename the other %n?</source>
        <translation>
            <numerusform>. Renomear o outro?</numerusform>
            <numerusform>. Renomear os outros %n?</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there</source>
        <translation>&quot;%1&quot; se tornaria &quot;%2&quot;, que já existe</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there as &quot;%3&quot;</source>
        <translation>&quot;%1&quot; se tornaria &quot;%2&quot;, que já existe como &quot;%3&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, as would &quot;%3&quot;</source>
        <translation>&quot;%1&quot; se tornaria &quot;%2&quot;, assim como &quot;%3&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would get a name that is not allowed</source>
        <translation>&quot;%1&quot; receberia um nome não permitido</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer there</source>
        <translation>&quot;%1&quot; não existe mais</translation>
    </message>
    <message>
        <source>Are you sure to delete all *.</source>
        <translation>Tem certeza de que deseja excluir todos os *.</translation>
    </message>
    <message>
        <source> in this directory?</source>
        <translation> desta pasta?</translation>
    </message>
    <message>
        <source>Status: Nothing to redo</source>
        <translation>Status: nada para refazer</translation>
    </message>
    <message>
        <source>Status: Redoing </source>
        <translation>Status: refazendo </translation>
    </message>
    <message>
        <source>Status: Redo completed</source>
        <translation>Status: refazer concluído</translation>
    </message>
    <message>
        <source>renamed again</source>
        <translation>renomeado de novo</translation>
    </message>
    <message>
        <source>moved to the Trash again</source>
        <translation>movido para a lixeira de novo</translation>
    </message>
    <message>
        <source>Redo %1 in %2, first done on %3?</source>
        <translation>Refazer %1 em %2, feita em %3?</translation>
    </message>
    <message>
        <source>Redo: rename of 1 file in %1, %2</source>
        <translation>Refazer: renomeação de 1 arquivo em %1, %2</translation>
    </message>
    <message>
        <source>Redo: delete of 1 file in %1, %2</source>
        <translation>Refazer: exclusão de 1 arquivo em %1, %2</translation>
    </message>
    <message>
        <source>Undo: rename of 1 file in %1, %2</source>
        <translation>Desfazer: renomeação de 1 arquivo em %1, %2</translation>
    </message>
    <message>
        <source>Undo: delete of 1 file in %1, %2</source>
        <translation>Desfazer: exclusão de 1 arquivo em %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>Redo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Refazer: renomeação de %Ln arquivo em %1, %2</numerusform>
            <numerusform>Refazer: renomeação de %Ln arquivos em %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Redo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Refazer: exclusão de %Ln arquivo em %1, %2</numerusform>
            <numerusform>Refazer: exclusão de %Ln arquivos em %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Desfazer: renomeação de %Ln arquivo em %1, %2</numerusform>
            <numerusform>Desfazer: renomeação de %Ln arquivos em %1, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>Desfazer: exclusão de %Ln arquivo em %1, %2</numerusform>
            <numerusform>Desfazer: exclusão de %Ln arquivos em %1, %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nada para desfazer</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nada para refazer</translation>
    </message>
    <message>
        <source>%1 undoes it. Right-click here for Undo and Redo.</source>
        <translation>%1 desfaz isto. Botão direito aqui para Desfazer e Refazer.</translation>
    </message>
    <message>
        <source>%1 or %2 does it again. Right-click here for Undo and Redo.</source>
        <translation>%1 ou %2 refaz isto. Botão direito aqui para Desfazer e Refazer.</translation>
    </message>
</context>
</TS>
