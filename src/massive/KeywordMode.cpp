#include "window/Form1.h"

#include "window/Captions.h"
#include "window/Texts.h"

namespace {

// A keyword that names every file: such a rename is refused.
bool keywordNamesEveryFile(const QString& keyword) {
    return keyword.isEmpty() || keyword == u"*";
}

} // namespace

void Form1::Text5_Change() {
    const QString keyword = Text5->text();
    Label5->setText(keyword);
    // The list shows the names the rename finds the keyword in, '*', '?' and ';' included, but
    // for "*" alone, which, like the empty keyword, lists every file and is refused.
    const QString filter = u'*' + keyword + u'*';
    File1->setFilter(filter, keyword == u"*" ? WildcardPattern(filter)
                                             : WildcardPattern::containing(keyword));
    showMassiveFilterCount(keywordNamesEveryFile(keyword));
}

void Form1::Command8_Click() {
    if (!massiveBatchMayRun(keywordNamesEveryFile(Text5->text()), Texts::EveryFileRenameRefused))
        return;
    RenameKeywordBatch();
    recountAfterBatch();
}

void Form1::Label40_Click() {
    Frame7->setVisible(true);
    Captions::set(Label9, Texts::KeywordCaption);
    CurrentSubSelection = 0;
    Text5_Change();
}

void Form1::Label41_Click() {
    Frame7->setVisible(false);
    Frame1->setVisible(true);
    Captions::set(Label9, Texts::FilesCaption);
    Text1_Change();
    CurrentSubSelection = 1;
}

void Form1::Label40_MouseMove() {
    Label40->setTextColor(linkHoverColor());
}

void Form1::Label41_MouseMove() {
    Label41->setTextColor(linkHoverColor());
}

void Form1::Frame1_MouseMove() {
    Label40->setTextColor(linkRestColor());
}

void Form1::Frame7_MouseMove() {
    Label41->setTextColor(linkRestColor());
}
