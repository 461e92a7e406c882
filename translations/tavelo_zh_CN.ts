<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Form1</name>
    <message>
        <source>Every new name is checked first: when some files cannot get theirs (the name is taken, or two files would get it), nothing is renamed unless you answer Yes to renaming the others. With the file list shown, each row shows what Rename will do to it. </source>
        <translation>每个新名称都会先经过检查：如果某些文件无法获得新名称（名称已被占用，或两个文件会得到同一名称），则不会重命名任何文件，除非您回答“是”以重命名其余文件。显示文件列表时，每一行都会显示“重命名”将如何处理该文件。</translation>
    </message>
    <message>
        <source>Current Path: </source>
        <translation>当前路径：</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>&amp;Massive</source>
        <translation>批量(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Single</source>
        <translation>单个(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>Rename Files&apos; Extension</source>
        <translation>更改文件扩展名</translation>
    </message>
    <message>
        <source>Rename Single File</source>
        <translation>重命名单个文件</translation>
    </message>
    <message>
        <source>Number of Files</source>
        <translation>文件数</translation>
    </message>
    <message>
        <source>From Extension</source>
        <translation>原扩展名</translation>
    </message>
    <message>
        <source>To Extension</source>
        <translation>新扩展名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Moves the listed files to the Trash. </source>
        <translation>将列出的文件移到回收站。</translation>
    </message>
    <message>
        <source>Renames the listed files. </source>
        <translation>重命名列出的文件。</translation>
    </message>
    <message>
        <source>Change to Normal Mode</source>
        <translation>切换到普通模式</translation>
    </message>
    <message>
        <source>Rename Massive Files</source>
        <translation>批量重命名文件</translation>
    </message>
    <message>
        <source>From</source>
        <translation>原名称</translation>
    </message>
    <message>
        <source>To</source>
        <translation>新名称</translation>
    </message>
    <message>
        <source>Change to Extension Mode</source>
        <translation>切换到扩展名模式</translation>
    </message>
    <message>
        <source>Search Extension</source>
        <translation>搜索扩展名</translation>
    </message>
    <message>
        <source>Choose the file you want to rename from the file list</source>
        <translation>从文件列表中选择要重命名的文件</translation>
    </message>
    <message>
        <source>Source Filename</source>
        <translation>源文件名</translation>
    </message>
    <message>
        <source>Destination Filename</source>
        <translation>目标文件名</translation>
    </message>
    <message>
        <source>Moves the file to the Trash. </source>
        <translation>将文件移到回收站。</translation>
    </message>
    <message>
        <source>Renames the file. </source>
        <translation>重命名文件。</translation>
    </message>
    <message>
        <source>Display Files in Massive Mode</source>
        <translation>批量模式下显示文件</translation>
    </message>
    <message>
        <source>Display Files in Single Mode</source>
        <translation>单个模式下显示文件</translation>
    </message>
    <message>
        <source>Disable Directory in Single Mode</source>
        <translation>单个模式下隐藏文件夹</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Setting Saved.</source>
        <translation>已保存。</translation>
    </message>
    <message>
        <source>(Build %1)</source>
        <translation>（构建 %1）</translation>
    </message>
    <message>
        <source>Developed by</source>
        <translation>开发者</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>page tab</comment>
        <translation>设置</translation>
    </message>
    <message>
        <source>Setting</source>
        <comment>frame title</comment>
        <translation>设置</translation>
    </message>
    <message>
        <source>From</source>
        <comment>keyword</comment>
        <translation>查找</translation>
    </message>
    <message>
        <source>To</source>
        <comment>keyword</comment>
        <translation>替换</translation>
    </message>
    <message>
        <source>Ctrl+Z undoes the last rename or delete; pressed again, the ones before.</source>
        <translation>Ctrl+Z 可撤销上一次重命名或删除；再按一次可撤销更早的操作。</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Status: Ready</source>
        <translation>状态：就绪</translation>
    </message>
    <message>
        <source>Status: Not ready</source>
        <translation>状态：未就绪</translation>
    </message>
    <message>
        <source>Status: Not Ready</source>
        <translation>状态：未就绪</translation>
    </message>
    <message>
        <source>Status: cannot find any files</source>
        <translation>状态：未找到任何文件</translation>
    </message>
    <message>
        <source>Status: not support *.* rename</source>
        <translation>状态：不支持重命名 *.*</translation>
    </message>
    <message>
        <source>Status: not support *.* delete</source>
        <translation>状态：不支持删除 *.*</translation>
    </message>
    <message>
        <source>Status: ERROR - </source>
        <translation>状态：错误 - </translation>
    </message>
    <message>
        <source>Status: no source file specified</source>
        <translation>状态：未指定源文件</translation>
    </message>
    <message>
        <source>Status: assign rename target first</source>
        <translation>状态：请先指定新名称</translation>
    </message>
    <message>
        <source>Status: To and From cannot be the same</source>
        <translation>状态：原名称与新名称不能相同</translation>
    </message>
    <message>
        <source>Status: Rename completed</source>
        <translation>状态：重命名完成</translation>
    </message>
    <message>
        <source>Status: Delete completed</source>
        <translation>状态：删除完成</translation>
    </message>
    <message>
        <source>Status: Nothing to undo</source>
        <translation>状态：没有可撤销的操作</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is damaged</source>
        <translation>状态：无法撤销 - 撤销日志已损坏</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal is not yours</source>
        <translation>状态：无法撤销 - 撤销日志不属于您</translation>
    </message>
    <message>
        <source>Status: Cannot undo - the undo journal cannot be read</source>
        <translation>状态：无法撤销 - 无法读取撤销日志</translation>
    </message>
    <message>
        <source>Status: Cannot undo - </source>
        <translation>状态：无法撤销 - </translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is damaged</source>
        <translation>状态：无法重做 - 撤销日志已损坏</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal is not yours</source>
        <translation>状态：无法重做 - 撤销日志不属于您</translation>
    </message>
    <message>
        <source>Status: Cannot redo - the undo journal cannot be read</source>
        <translation>状态：无法重做 - 无法读取撤销日志</translation>
    </message>
    <message>
        <source>Status: Cannot redo - </source>
        <translation>状态：无法重做 - </translation>
    </message>
    <message>
        <source>Status: Renamed to </source>
        <translation>状态：已重命名为 </translation>
    </message>
    <message>
        <source>Status: Renaming </source>
        <translation>状态：正在重命名 </translation>
    </message>
    <message>
        <source>Status: Deleting </source>
        <translation>状态：正在删除 </translation>
    </message>
    <message>
        <source>Status: Undoing </source>
        <translation>状态：正在撤销 </translation>
    </message>
    <message>
        <source> Deleted</source>
        <translation> 已删除</translation>
    </message>
    <message>
        <source> Restored</source>
        <translation> 已恢复</translation>
    </message>
    <message>
        <source>Status: Completed</source>
        <translation>状态：完成</translation>
    </message>
    <message>
        <source>Status: Undo completed</source>
        <translation>状态：撤销完成</translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>状态：</translation>
    </message>
    <message>
        <source> does not exist</source>
        <translation> 不存在</translation>
    </message>
    <message>
        <source> could not be </source>
        <translation> 无法</translation>
    </message>
    <message>
        <source>renamed</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>moved to the Trash</source>
        <translation>移到回收站</translation>
    </message>
    <message>
        <source>renamed back</source>
        <translation>恢复原名</translation>
    </message>
    <message>
        <source>restored</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>another file is already there</source>
        <translation>那里已有另一个文件</translation>
    </message>
    <message>
        <source>a file named %1 is already there</source>
        <translation>已存在名为 %1 的文件</translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>文件已不存在</translation>
    </message>
    <message>
        <source>a folder has taken its place</source>
        <translation>一个文件夹占据了它的位置</translation>
    </message>
    <message>
        <source>the new name is not allowed</source>
        <translation>不允许使用该新名称</translation>
    </message>
    <message>
        <source>access is refused</source>
        <translation>访问被拒绝</translation>
    </message>
    <message>
        <source>the volume is read-only</source>
        <translation>卷为只读</translation>
    </message>
    <message>
        <source>the volume is full</source>
        <translation>卷已满</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>文件正在使用中</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>关键字</translation>
    </message>
    <message>
        <source>Enter the files&apos; entension you would like to rename</source>
        <translation>输入要重命名的文件的扩展名</translation>
    </message>
    <message>
        <source>This support rename any part of the filename including file extension</source>
        <translation>可重命名文件名的任意部分，包括扩展名</translation>
    </message>
    <message>
        <source>Setting Saved...</source>
        <translation>设置已保存...</translation>
    </message>
    <message>
        <source>Error during saving...</source>
        <translation>保存时出错...</translation>
    </message>
    <message>
        <source>Default setting loaded...</source>
        <translation>已载入默认设置...</translation>
    </message>
    <message>
        <source> ERROR: No media in drive </source>
        <translation> 错误：驱动器中没有介质 </translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Are you sure to delete this file?</source>
        <translation>确定要删除此文件吗？</translation>
    </message>
    <message numerus="yes">
        <source>the interrupted rename of %n files</source>
        <translation>
            <numerusform>被中断的 %n 个文件的重命名</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the rename of %n files</source>
        <translation>
            <numerusform>%n 个文件的重命名</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the interrupted delete of %n files</source>
        <translation>
            <numerusform>被中断的 %n 个文件的删除</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the delete of %n files</source>
        <translation>
            <numerusform>%n 个文件的删除</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo %1 in %2, done on %3?</source>
        <translation>撤销 %3 在 %2 中进行的%1吗？</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files cannot be renamed: </source>
        <translation>
            <numerusform>%1 个文件中有 %n 个无法重命名：</numerusform>
        </translation>
    </message>
    <message>
        <source>. Rename the other one?</source>
        <translation>。要重命名另一个文件吗？</translation>
    </message>
    <message numerus="yes">
        <source>. Rename the other %n?</source>
        <translation>
            <numerusform>。要重命名其余 %n 个文件吗？</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there</source>
        <translation>“%1”将变为“%2”，但该名称已存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, which is already there as &quot;%3&quot;</source>
        <translation>“%1”将变为“%2”，但该名称已以“%3”存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would become &quot;%2&quot;, as would &quot;%3&quot;</source>
        <translation>“%1”将变为“%2”，“%3”也会变为该名称</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would get a name that is not allowed</source>
        <translation>“%1”将得到不允许的名称</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer there</source>
        <translation>“%1”已不存在</translation>
    </message>
    <message>
        <source>Are you sure to delete all *.</source>
        <translation>确定要删除此文件夹中的所有 *.</translation>
    </message>
    <message>
        <source> in this directory?</source>
        <translation> 文件吗？</translation>
    </message>
    <message>
        <source>Status: Nothing to redo</source>
        <translation>状态：没有可重做的操作</translation>
    </message>
    <message>
        <source>Status: Redoing </source>
        <translation>状态：正在重做 </translation>
    </message>
    <message>
        <source>Status: Redo completed</source>
        <translation>状态：重做完成</translation>
    </message>
    <message>
        <source>renamed again</source>
        <translation>再次重命名</translation>
    </message>
    <message>
        <source>moved to the Trash again</source>
        <translation>再次移到回收站</translation>
    </message>
    <message>
        <source>Redo %1 in %2, first done on %3?</source>
        <translation>重做 %3 在 %2 中进行的%1吗？</translation>
    </message>
    <message>
        <source>Redo: rename of 1 file in %1, %2</source>
        <translation>重做：%1 中 1 个文件的重命名，%2</translation>
    </message>
    <message>
        <source>Redo: delete of 1 file in %1, %2</source>
        <translation>重做：%1 中 1 个文件的删除，%2</translation>
    </message>
    <message>
        <source>Undo: rename of 1 file in %1, %2</source>
        <translation>撤销：%1 中 1 个文件的重命名，%2</translation>
    </message>
    <message>
        <source>Undo: delete of 1 file in %1, %2</source>
        <translation>撤销：%1 中 1 个文件的删除，%2</translation>
    </message>
    <message numerus="yes">
        <source>Redo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>重做：%1 中 %Ln 个文件的重命名，%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Redo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>重做：%1 中 %Ln 个文件的删除，%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: rename of %Ln files in %1, %2</source>
        <translation>
            <numerusform>撤销：%1 中 %Ln 个文件的重命名，%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo: delete of %Ln files in %1, %2</source>
        <translation>
            <numerusform>撤销：%1 中 %Ln 个文件的删除，%2</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
    <message>
        <source>%1 undoes it. Right-click here for Undo and Redo.</source>
        <translation>%1 可撤销此操作。在此处右键单击可撤销或重做。</translation>
    </message>
    <message>
        <source>%1 or %2 does it again. Right-click here for Undo and Redo.</source>
        <translation>%1 或 %2 可重做此操作。在此处右键单击可撤销或重做。</translation>
    </message>
</context>
</TS>
