/*
 * Shows the current folder in a tree: a row for each folder from the root down to it, then its
 * subfolders in natural order. A drive text, a path or an activated row goes through setPath(),
 * which first checks that the folder opens, then records it for its volume, stores it in path_,
 * calls rebuild() and raises Change. Rows keep their full path as raw bytes beside the text shown,
 * so a name that cannot be displayed exactly can still be opened.
 */
#include "platform/DirTree.h"

#include "platform/FileName.h"
#include "platform/FileSystem.h"
#include "platform/NaturalOrder.h"
#include "platform/Services.h"

#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int PathRole = Qt::UserRole;

// The '/' added before comparing keeps "/mnt/a" from claiming "/mnt/ab".
bool contains(const QByteArray& mountPoint, const QByteArray& path) {
    // The root needs its own case: adding '/' would give "//", which "/home" does not start with.
    if (mountPoint == "/")
        return path.startsWith('/');
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

// Cleaning makes equal folders compare equal: "/a//b/../c/" becomes "/a/c".
QByteArray normalized(const QString& path) {
    QString clean = QDir::cleanPath(path);
    return FileNames::toBytes(clean);
}

} // namespace

QString driveText(const Volume& volume) {
    QString text = FileNames::shown(FileNames::fromBytes(volume.mountPoint));
    if (!volume.label.isEmpty())
        text += QStringLiteral(" [") + volume.label + u']';
    return text;
}

// With "/" and "/home" mounted, "/home/x" matches both and the longer "/home" wins.
int volumeForPath(const std::vector<Volume>& volumes, const QByteArray& path) {
    int best = -1;
    for (int i = 0; i < int(volumes.size()); ++i)
        if (contains(volumes[size_t(i)].mountPoint, path) &&
            (best < 0 ||
             volumes[size_t(i)].mountPoint.size() > volumes[size_t(best)].mountPoint.size()))
            best = i;
    return best;
}

DirTree::DirTree(FileSystem& fileSystem, Volumes& volumes, QWidget* parent)
    : QTreeWidget(parent)
    , fileSystem_(fileSystem)
    , volumes_(volumes) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Copied out first, because a successful setPath() rebuilds the tree and deletes this
        // item.
        const QByteArray target = item->data(0, PathRole).toByteArray();
        (void)setPath(FileNames::fromBytes(target));
    });
}

QString DirTree::Path() const {
    return FileNames::fromBytes(path_);
}

bool DirTree::setPath(const QString& pathOrDrive) {
    const std::vector<Volume> volumes = volumes_.list();
    QByteArray target;
    const auto drive = std::find_if(volumes.begin(), volumes.end(),
                                    [&](const Volume& v) { return driveText(v) == pathOrDrive; });
    if (drive != volumes.end()) {
        if (!drive->ready || fileSystem_.openFolder(drive->mountPoint) != 0)
            return false;
        target = lastFolderOfVolume_.value(drive->mountPoint, drive->mountPoint);
        // The remembered folder may be gone by now; the mount point, just opened, takes its place.
        if (fileSystem_.openFolder(target) != 0)
            target = drive->mountPoint;
    } else {
        if (!pathOrDrive.startsWith(u'/'))
            return false;
        target = normalized(pathOrDrive);
        if (fileSystem_.openFolder(target) != 0)
            return false;
    }
    // Looked up again from the target, since a path may be on any volume and a nested mount point
    // takes precedence.
    const int volume = volumeForPath(volumes, target);
    if (volume >= 0)
        lastFolderOfVolume_.insert(volumes[size_t(volume)].mountPoint, target);
    if (target == path_)
        return true;
    // Set before rebuild(), which reads it, and before Change, so that handlers already see the
    // new Path().
    path_ = target;
    rebuild();
    Q_EMIT Change();
    return true;
}

void DirTree::rebuild() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the current folder.
    QList<QByteArray> chain;
    // For "/a/b" this collects "/a/b", "/a" and "/", each put in front of the last.
    for (QByteArray p = path_;;) {
        chain.prepend(p);
        if (p == "/" || p.isEmpty())
            break;
        const qsizetype slash = p.lastIndexOf('/');
        p = slash <= 0 ? QByteArray("/") : p.left(slash);
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QByteArray& p : chain) {
        // The root keeps its "/", as nothing follows its last slash.
        const QByteArray name = p == "/" ? p : p.mid(p.lastIndexOf('/') + 1);
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, FileNames::shown(FileNames::fromBytes(name)));
        item->setIcon(0, open);
        item->setData(0, PathRole, p);
        item->setExpanded(true);
        parentItem = item;
    }

    std::vector<QByteArray> subfolders;
    fileSystem_.listFolders(path_, subfolders);
    std::vector<std::pair<std::u32string, QByteArray>> sorted;
    sorted.reserve(subfolders.size());
    for (QByteArray& name : subfolders)
        sorted.emplace_back(FileNames::folded(FileNames::fromBytes(name)), std::move(name));
    // Names that compare equal once folded, such as "A" and "a", are ordered by their bytes, so
    // the order does not vary between listings.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const int order = naturalCompare(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    // The root already ends in '/': "/" gives "/usr", while "/a" gives "/a/usr".
    const QByteArray prefix = path_.endsWith('/') ? path_ : path_ + '/';
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(sorted.size()));
    for (const auto& [key, name] : sorted) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, FileNames::shown(FileNames::fromBytes(name)));
        item->setIcon(0, closed);
        item->setData(0, PathRole, prefix + name);
        children.append(item);
    }
    if (parentItem) {
        // The items were made without a parent; from here the tree owns them.
        parentItem->addChildren(children);
        setCurrentItem(parentItem);
        scrollToItem(parentItem);
    }
}
