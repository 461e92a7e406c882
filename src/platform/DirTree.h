#pragma once

#include "platform/Services.h"

#include <QByteArray>
#include <QHash>
#include <QTreeWidget>

class FileSystem;

// The folder tree: the current folder, its ancestors up to its volume's root, and its
// subfolders. Activating an entry (double-click or Enter) opens it. Whenever the path changes
// Change is raised, nested inside the assignment.
class DirTree : public QTreeWidget {
    Q_OBJECT
public:
    DirTree(FileSystem& fileSystem, Volumes& volumes, QWidget* parent = nullptr);

    // The current folder: no trailing '/' except at the root.
    QString Path() const;
    // Opens a folder, or, given a volume's drive text, the folder last shown on that volume.
    // False (nothing changes) when the volume has no readable medium or the folder cannot be
    // opened.
    [[nodiscard]] bool setPath(const QString& pathOrDrive);

Q_SIGNALS:
    void Change();

private:
    void rebuild();

    FileSystem& fileSystem_;
    Volumes& volumes_;
    QByteArray path_;
    QHash<QByteArray, QByteArray> lastFolderOfVolume_;
};

// The text the drive list shows for a volume: its mount point, then " [label]" if it has one.
QString driveText(const Volume& volume);

// The volume holding `path` (the longest mount point that contains it), or -1.
int volumeForPath(const std::vector<Volume>& volumes, const QByteArray& path);
