#pragma once

#include "desktop/DesktopServices.h"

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
    // The mount point of the volume that holds the current folder ("/" when none is known).
    const QByteArray& volumeRoot() const { return volumeRoot_; }
    // Opens the folder at the absolute `path` (a volume's root included). False (nothing
    // changes) when the folder cannot be opened.
    [[nodiscard]] bool setPath(const QString& path);
    // Opens the folder last shown on the volume whose drive text is `drive`, else its root.
    // False (nothing changes) when no volume has that text or it has no readable medium.
    [[nodiscard]] bool openDrive(const QString& drive);
    // Reads the current folder's subfolders again, keeping the scroll position; no Change.
    // False (nothing changes) when the current folder cannot be opened any more.
    [[nodiscard]] bool Refresh();

Q_SIGNALS:
    void Change();

private:
    // Shows `target`, a folder that could be opened.
    void show(const QByteArray& target, const std::vector<Volume>& volumes);
    void rebuild(const std::vector<Volume>& volumes);

    FileSystem& fileSystem_;
    Volumes& volumes_;
    QByteArray path_;
    QByteArray volumeRoot_ = "/";
    QHash<QByteArray, QByteArray> lastFolderOfVolume_;
};

// The text the drive list shows for a volume: its mount point, then " [label]" if it has one.
QString driveText(const Volume& volume);
