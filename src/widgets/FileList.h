#pragma once

#include "files/FileSystem.h"
#include "names/Wildcard.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QListView>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The files of one folder that match a wildcard pattern, sorted in natural order without
// regard to case. Names are lossless texts (see FileNames). Setting the path or the pattern,
// and Refresh(), read the folder from the disk again; setting the pattern then raises
// PatternChange, nested inside the assignment. The count is known as soon as the folder is
// read; the order is worked out when an entry is first looked at.
class FileList : public QListView {
    Q_OBJECT
public:
    FileList(FileSystem& fileSystem, QWidget* parent = nullptr);
    ~FileList() override;

    QString Path() const;
    QByteArray pathBytes() const { return path_; }
    // Lists `path` through the current pattern.
    void setPath(const QString& path);

    QString Pattern() const { return patternText_; }
    void setPattern(const QString& pattern);
    // Lists through `filter`, which the pattern text `pattern` stands for, as setPattern() does
    // with the wildcard pattern of its text.
    void setFilter(const QString& pattern, WildcardPattern filter);

    qsizetype ListCount() const { return qsizetype(rows_.size()); }
    // The name at `index` as last listed; empty outside the list.
    QString List(qsizetype index) const;
    // The same name as the exact bytes on disk, followed in memory by a NUL byte; empty outside
    // the list. Valid until the next read.
    QByteArrayView listBytes(qsizetype index) const;
    // The selected entry's name, or empty.
    QString FileName() const;
    // Re-reads the folder from the disk with the current path and pattern, keeping the
    // selected name and the scroll position.
    void Refresh();
    // Takes `other`'s path, and lists the files of the folder `other` read, held as it was then,
    // that are named `name` in any letter case (a name, not a pattern: '*', '?' and ';' are
    // characters of it); raises PatternChange as setPattern() does.
    void readFolderOf(const FileList& other, const QString& name);
    // The folder of the last read, held open since (nullptr when it could not be opened). The
    // names the list shows are names of this folder, whatever became of its path.
    const std::shared_ptr<HeldFolder>& folder() const { return folder_; }

    // What a rename would make of a listed name: whether it changes, its new name, and why the
    // file cannot get it (empty when it can).
    struct Preview {
        bool changes = false;
        QString newName;
        QString whyNot;
    };
    // Shows each row as `preview` says a rename would leave it: the part of the name that changes
    // struck through and the new part beside it, a row that cannot get its new name in the error
    // colour; its tip and accessible text say `arrow`(old, new) or why not. Asked only for the
    // rows painted or looked at, so that typing costs what it did. A preview that says nothing
    // changes leaves the row as listed.
    void setPreview(std::function<Preview(const QString& name)> preview,
                    std::function<QString(const QString& name, const QString& newName)> arrow);
    // Paints the rows again, after something the preview depends on has changed.
    void previewChanged();

Q_SIGNALS:
    void PatternChange();
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Model;
    class PreviewDelegate;
    struct Scratch;

    // Opens the folder at the current path and lists it.
    void read();
    void read(std::shared_ptr<HeldFolder> folder, int holdError = ENOENT);
    // Sorts the list, once after each read, when it is first looked at.
    void putInOrder() const;
    // The row of the selected entry, or -1.
    qsizetype selectedRow() const;

    FileSystem& fileSystem_;
    QByteArray path_;
    std::shared_ptr<HeldFolder> folder_;
    QString patternText_;
    WildcardPattern pattern_;
    // Every file name of the last read, in the order the folder gave them, and the list: the
    // indexes of the matching ones, in list order once ordered_ is set.
    PackedNames names_;
    mutable LargeArray<std::uint32_t> rows_;
    mutable bool ordered_ = true;
    Model* model_;
    std::unique_ptr<Scratch> scratch_;
    std::function<Preview(const QString& name)> preview_;
    std::function<QString(const QString& name, const QString& newName)> arrow_;
};
