#pragma once

// The Massive page's three batches as a user runs them, and what each does to a folder.

#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

namespace test {

// The name of the k-th numbered file, from 1: fk.txt.
inline QByteArray numberedFile(int k) {
    return "f" + QByteArray::number(k) + ".txt";
}

// The numbered files the cases work on: f1.txt holding "one", f2.txt "two", up to f<count>.txt
// (count at most 5).
inline void addNumberedFiles(TempFolder& folder, int count) {
    static const char* const words[] = {"one", "two", "three", "four", "five"};
    for (int k = 1; k <= count; ++k)
        folder.file(numberedFile(k), words[k - 1]);
}

// The batches of the Massive page, run the way a user runs them.
enum class Batch { Extension, Keyword, Delete };

inline const char* batchName(Batch batch) {
    switch (batch) {
    case Batch::Extension:
        return "Extension";
    case Batch::Keyword:
        return "Keyword";
    case Batch::Delete:
        return "Delete";
    }
    return "?";
}

// Shows the Massive page in the batch's mode and types its texts: extension mode txt -> bak,
// keyword mode f -> file-.
inline void prepareBatch(FormFixture& f, Batch batch) {
    f->TabStrip1->setCurrentIndex(0);
    if (batch == Batch::Keyword) {
        f->Label40_Click();
        f->Text5->setText(QStringLiteral("f"));
        f->Text6->setText(QStringLiteral("file-"));
    } else {
        f->Label41_Click();
        f->Text1->setText(QStringLiteral("txt"));
        f->Text2->setText(QStringLiteral("bak"));
    }
}

// Presses the batch's button (Delete answered Yes).
inline void clickBatch(FormFixture& f, Batch batch) {
    switch (batch) {
    case Batch::Extension:
        f->Command1->click();
        break;
    case Batch::Keyword:
        f->Command8->click();
        break;
    case Batch::Delete:
        f.confirmation.answer = true;
        f->Command7->click();
        break;
    }
}

// The batch run as a user runs it: prepareBatch(), then clickBatch().
inline void typeAndRunBatch(FormFixture& f, Batch batch) {
    prepareBatch(f, batch);
    clickBatch(f, batch);
}

// `folder` with the batch's change made to `name` (fN.txt): renamed, or gone.
inline void applyBatch(Snapshot& folder, Batch batch, const QByteArray& name) {
    const QByteArray content = folder.at(name);
    folder.erase(name);
    if (batch == Batch::Extension)
        folder[name.chopped(4) + ".bak"] = content;
    else if (batch == Batch::Keyword)
        folder["file-" + name.mid(1)] = content;
}

// The names of `folder` that the file list shows in the batch's mode, sorted: the files of
// the folder itself ending in ".txt" (extension mode and Delete, whose filter is "*.txt"), or
// holding an "f" in any letter case (keyword mode, whose filter is "*f*"). Spelt out here, not
// asked of the matcher the list itself uses. For the lower-case names of these fixtures the
// sorted order is the list's own.
inline std::vector<QString> listedAfter(const Snapshot& folder, Batch batch) {
    std::vector<QString> out;
    for (const auto& [name, content] : folder) {
        // The links of these fixtures lead to folders, which no file list shows.
        if (name.contains('/') || content == "<folder>" || content.startsWith("<link>"))
            continue;
        const bool shown = batch == Batch::Keyword ? name.toLower().contains('f')
                                                   : name.toLower().endsWith(".txt");
        if (shown)
            out.push_back(QString::fromUtf8(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace test
