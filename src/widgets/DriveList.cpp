/*
 * Keeps the combo box entries and mountPoints_ in step, so that one index names the same volume in
 * both. reload() replaces the two together with signals blocked, while Change is forwarded from
 * the box's own currentIndexChanged.
 */
#include "widgets/DriveList.h"

#include "desktop/DesktopServices.h"
#include "names/FileName.h"
#include "widgets/DirTree.h"

#include <QSignalBlocker>
#include <algorithm>

DriveList::DriveList(Volumes& volumes, QWidget* parent)
    : QComboBox(parent)
    , volumes_(volumes) {
    reload();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::Change);
}

QString DriveList::Drive() const {
    return currentText();
}

bool DriveList::setDrive(const QString& text) {
    // Read again first, so that a volume mounted since can be found.
    reload();
    const QByteArray bytes = FileNames::toBytes(text);
    int best = -1;
    for (int i = 0; i < int(mountPoints_.size()); ++i) {
        const QByteArray& mp = mountPoints_[size_t(i)];
        // A drive text: the mount point alone or followed by " [label]". A path below a mount
        // point names no drive, or "/" would stand for every volume that has gone.
        const bool begins = bytes.startsWith(mp) &&
                            (bytes.size() == mp.size() || bytes.mid(mp.size()).startsWith(" ["));
        // A mount point may itself contain " [": "/mnt/a [b]" fits both "/mnt/a" and "/mnt/a [b]",
        // and the longer one wins.
        if (begins && (best < 0 || mp.size() > mountPoints_[size_t(best)].size()))
            best = i;
    }
    if (best < 0)
        return false;
    setCurrentIndex(best);
    return true;
}

void DriveList::showVolume(const QByteArray& mountPoint) {
    const QSignalBlocker blocker(this);
    const auto indexOf = [&] {
        const auto at = std::find(mountPoints_.begin(), mountPoints_.end(), mountPoint);
        return at == mountPoints_.end() ? -1 : int(at - mountPoints_.begin());
    };
    int index = indexOf();
    if (index < 0) {
        reload();
        // Searched afresh, as reload() may have replaced mountPoints_.
        index = indexOf();
    }
    if (index >= 0)
        setCurrentIndex(index);
}

void DriveList::showPopup() {
    {
        // The blocker ends with this scope, before the popup opens, so that the user's pick still
        // raises Change.
        const QSignalBlocker blocker(this);
        reload();
    }
    QComboBox::showPopup();
}

void DriveList::reload() {
    const std::vector<Volume> volumes = volumes_.list();
    std::vector<QByteArray> mountPoints;
    QStringList texts;
    for (const Volume& v : volumes) {
        mountPoints.push_back(v.mountPoint);
        texts.append(driveText(v));
    }
    if (mountPoints == mountPoints_ && texts.size() == count())
        return;
    const QSignalBlocker blocker(this);
    // Copied before clear() drops the selection and mountPoints_ is replaced.
    const QByteArray previous =
        currentIndex() >= 0 ? mountPoints_[size_t(currentIndex())] : QByteArray();
    clear();
    addItems(texts);
    mountPoints_ = std::move(mountPoints);
    const auto it = std::find(mountPoints_.begin(), mountPoints_.end(), previous);
    // The selection follows its mount point, not its row: if "/mnt/b" moves from row 2 to row 1,
    // row 1 is selected. If it has gone, the first row is taken, or -1 in an empty list.
    setCurrentIndex(it == mountPoints_.end() ? (mountPoints_.empty() ? -1 : 0)
                                             : int(it - mountPoints_.begin()));
}
