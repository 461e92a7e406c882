#pragma once

#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test {

// A folder as TempFolder::snapshot() sees it: every name with its content.
using Snapshot = std::map<QByteArray, QByteArray>;

// TempFolder::snapshot() of `folder` with the content of every subfolder added under
// "sub/name" (links are not followed), so that nothing inside a subfolder escapes a comparison.
inline Snapshot treeOf(const TempFolder& folder) {
    Snapshot out;
    std::vector<std::pair<QByteArray, QByteArray>> pending = {{folder.pathBytes(), {}}};
    while (!pending.empty()) {
        const auto [path, prefix] = pending.back();
        pending.pop_back();
        DIR* dir = opendir(path.constData());
        if (!dir)
            continue;
        while (const dirent* e = readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray full = path + '/' + name;
            struct stat st;
            if (lstat(full.constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                out[prefix + name] = "<folder>";
                pending.push_back({full, prefix + name + '/'});
            } else if (S_ISLNK(st.st_mode)) {
                char target[4096];
                const ssize_t n = readlink(full.constData(), target, sizeof target);
                out[prefix + name] = "<link>" + QByteArray(target, n > 0 ? qsizetype(n) : 0);
            } else if (!S_ISREG(st.st_mode)) {
                out[prefix + name] = "<special>"; // a pipe or device: never opened
            } else {
                QByteArray content;
                if (FILE* f = fopen(full.constData(), "rb")) {
                    char buffer[4096];
                    size_t got;
                    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
                        content.append(buffer, qsizetype(got));
                    fclose(f);
                }
                out[prefix + name] = content;
            }
        }
        closedir(dir);
    }
    return out;
}

// Empties `path` by bytes, subfolders included, links not followed.
inline void removeContents(const QByteArray& path) {
    DIR* dir = opendir(path.constData());
    if (!dir)
        return;
    std::vector<QByteArray> names;
    while (const dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    closedir(dir);
    for (const QByteArray& name : names) {
        const QByteArray full = path + '/' + name;
        struct stat st;
        if (lstat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            removeContents(full);
            rmdir(full.constData());
        } else {
            unlink(full.constData());
        }
    }
}

// Empties a temporary folder when it goes out of scope: QTemporaryDir cannot remove names
// that are not valid UTF-8. Declare it after the folder.
class RawCleanup {
public:
    explicit RawCleanup(const TempFolder& folder)
        : path_(folder.pathBytes()) {}
    ~RawCleanup() { removeContents(path_); }

private:
    QByteArray path_;
};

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
// asked of the matcher the list itself uses.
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

// The names `list` holds, sorted.
inline std::vector<QString> listOf(const FileList& list) {
    std::vector<QString> out;
    for (qsizetype i = 0; i < list.ListCount(); ++i)
        out.push_back(list.List(i));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace test
