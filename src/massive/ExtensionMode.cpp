#include "window/Form1.h"

#include "window/Texts.h"

#include <algorithm>

namespace {

// Whether the extension names every file, or every file with an extension, however it is
// spelt: "*", "**", "?*", or a list of patterns ("txt;*", "*;"). Those batches are refused. An
// empty extension means the files without one, and stays allowed.
bool extensionNamesEveryFile(const QString& extension) {
    if (extension.contains(u';'))
        return true;
    return !extension.isEmpty() && std::all_of(extension.begin(), extension.end(),
                                               [](QChar c) { return c == u'*' || c == u'?'; });
}

} // namespace

void Form1::filterByExtension() {
    // The files the extension rule finds an ending in.
    File1->setFilter(Texts::extensionFilter(Text1->text()),
                     WildcardPattern::extension(Text1->text()));
}

void Form1::Text1_Change() {
    Label5->setText(Texts::extensionFilter(Text1->text()));
    filterByExtension();
    showMassiveFilterCount(extensionNamesEveryFile(Text1->text()));
}

void Form1::Command1_Click() {
    if (!massiveBatchMayRun(extensionNamesEveryFile(Text1->text()), Texts::EveryFileRenameRefused))
        return;
    RenameExtensionBatch();
    recountAfterBatch();
}

void Form1::Command7_Click() {
    if (!massiveBatchMayRun(extensionNamesEveryFile(Text1->text()), Texts::EveryFileDeleteRefused))
        return;
    // The question is about these files in this folder, whatever becomes of the list, the
    // folder or its path while it is open.
    const ListedFiles asked = File1->listedNow();
    if (!confirm(Texts::deleteBatchQuestion(Text1->text()), Confirmation::Default::Yes))
        return;
    DeleteExtensionBatch(asked);
    recountAfterBatch();
}
