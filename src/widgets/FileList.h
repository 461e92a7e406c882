#pragma once

#include "files/FileIdentity.h"
#include "files/FolderWatch.h"
#include "names/PackedNames.h"
#include "names/Wildcard.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QListView>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileSystem;
class HeldFolder;

// The files a list showed at one moment, in its order, and the folder they are in, held: kept
// apart from the list, which later readings change.
struct ListedFiles {
    std::shared_ptr<HeldFolder> folder;
    // The path the folder was listed by.
    QByteArray path;
    PackedNames names;
};

// The files of one folder that match a wildcard pattern, sorted in natural order without
// regard to case. Names are lossless texts (see FileNames). Setting the path or the pattern,
// and Refresh(), read the folder from the disk again, unless a folder watch vouches that the
// names read last are still the folder's (see followChangesWith()); setting the pattern then
// raises PatternChange, nested inside the assignment. The count is known as soon as the folder
// is read; the order is worked out when an entry is first looked at. A folder is held by what it
// is, not by its path: when a reading of the same path finds another folder there, or none, the
// list is empty and FolderGone is raised.
class FileList : public QListView {
    Q_OBJECT
public:
    FileList(FileSystem& fileSystem, QWidget* parent = nullptr);
    ~FileList() override;

    // From now on, while `watch` watches this list's folder and vouches that nothing changed
    // in it since the last reading, a new pattern and Refresh() work on the names in memory:
    // the list is then exactly what reading the folder again would give, without the disk.
    void followChangesWith(FolderWatch& watch) { watch_ = &watch; }

    QString Path() const;
    QByteArray pathBytes() const { return path_; }
    // Lists `path` through the current pattern. The path it lists already must still name the
    // folder it listed.
    void setPath(const QString& path);
    // Whether the last reading found the path no longer naming the folder listed before it
    // (removed, moved away, another folder or a link put at its place); the list is then empty
    // until it is given another path, or the folder is back.
    bool folderGone() const { return folderGone_; }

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
    // The list as it is now, in its order, with its folder.
    ListedFiles listedNow() const;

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
    // A reading found the path no longer naming the folder listed (folderGone()).
    void FolderGone();
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Model;
    class PreviewDelegate;
    struct Scratch;

    // Opens the folder at the current path and lists it, or filters the names in memory when
    // the watch vouches for them.
    void read();
    // Lists `folder`; `since` is the watch's mark taken before, when it watches the folder.
    void read(std::shared_ptr<HeldFolder> folder, int holdError = ENOENT,
              std::optional<FolderWatch::Mark> since = {});
    // Whether the names in memory are the folder's at the current path, as the watch tells.
    bool namesAreCurrent() const;
    // The list through the current pattern, from the names in memory.
    void filter();
    // Runs `change` inside a reset of the model, keeping the selected name.
    void relist(const std::function<void()>& change);
    // Sorts the list, once after each read, when it is first looked at.
    void putInOrder() const;
    // Sorts `indexes` (of names_) in natural order.
    void sortNames(LargeArray<std::uint32_t>& indexes) const;
    // The row of the selected entry, or -1.
    qsizetype selectedRow() const;

    FileSystem& fileSystem_;
    QByteArray path_;
    std::shared_ptr<HeldFolder> folder_;
    // What tells the folder found at listedPath_ when that path was first read; none when it
    // could not be read or told.
    std::optional<FolderId> listedId_;
    bool folderGone_ = false;
    QString patternText_;
    WildcardPattern pattern_;
    // Every file name of the last read, in the order the folder gave them, and the list: the
    // indexes of the matching ones, in list order once ordered_ is set.
    PackedNames names_;
    mutable LargeArray<std::uint32_t> rows_;
    mutable bool ordered_ = true;
    // The watch, and what it vouches for: the path names_ were read from and the watch's mark
    // taken before; none when the names are not the watch's to vouch for (the watch watched
    // another folder, the reading failed, or an entry's kind depended on a link).
    FolderWatch* watch_ = nullptr;
    QByteArray listedPath_;
    std::optional<FolderWatch::Mark> listedAt_;
    // Whether rows_ is the pattern's list of names_.
    bool rowsCurrent_ = false;
    // Every index of names_ in natural order, once worked out for names the watch vouches for:
    // filtering them again needs no sort.
    mutable LargeArray<std::uint32_t> order_;
    mutable bool orderKnown_ = false;
    Model* model_;
    std::unique_ptr<Scratch> scratch_;
    std::function<Preview(const QString& name)> preview_;
    std::function<QString(const QString& name, const QString& newName)> arrow_;
};
