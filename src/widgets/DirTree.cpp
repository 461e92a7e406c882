/*
 * Shows one folder as a tree: the chain from its volume's root down to it, with its sorted
 * subfolders below. setPath and openDrive check that the folder opens, then pass it to show, which
 * remembers it for its volume and, if it is new, rebuilds the tree and emits Change. Refresh
 * rebuilds the current folder without that signal. Paths are kept as raw bytes in path_ and on the
 * items, apart from the text displayed.
 */
#include "widgets/DirTree.h"

#include "desktop/DesktopServices.h"
#include "files/FileSystem.h"
#include "logging/Logging.h"
#include "names/FileName.h"
#include "names/NaturalOrder.h"

#include <QDir>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstring>

namespace {

// Holds an item's full path in bytes; activation reads this, never the displayed text.
constexpr int PathRole = Qt::UserRole;

// Compares whole path components: "/mnt/a" contains "/mnt/a/b" but not "/mnt/ab". The root is
// handled first, as adding a slash to it would give "//".
bool contains(const QByteArray& mountPoint, const QByteArray& path) {
    if (mountPoint == "/")
        return path.startsWith('/');
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

// Drops trailing slashes and resolves "..", so "/home/../srv/" becomes "/srv" and compares equal
// to path_ and to mount points.
QByteArray normalized(const QString& path) {
    QString clean = QDir::cleanPath(path);
    return FileNames::toBytes(clean);
}

// The volume holding `path` (the longest mount point that contains it), or -1.
int volumeForPath(const std::vector<Volume>& volumes, const QByteArray& path) {
    // With "/" and "/mnt/a" mounted, "/mnt/a/b" belongs to the second. Of two equal mount points
    // the first wins.
    int best = -1;
    for (int i = 0; i < int(volumes.size()); ++i)
        if (contains(volumes[size_t(i)].mountPoint, path) &&
            (best < 0 ||
             volumes[size_t(i)].mountPoint.size() > volumes[size_t(best)].mountPoint.size()))
            best = i;
    return best;
}

} // namespace

// openDrive finds a volume by comparing with this exact text, so whoever offers drives to it must
// use the same form.
QString driveText(const Volume& volume) {
    QString text = FileNames::shownBytes(volume.mountPoint);
    if (!volume.label.isEmpty())
        text += QStringLiteral(" [") + volume.label + u']';
    return text;
}

DirTree::DirTree(FileSystem& fileSystem, Volumes& volumes, QWidget* parent)
    : QTreeWidget(parent)
    , fileSystem_(fileSystem)
    , volumes_(volumes) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    // Keeps the user from folding the chain; setExpanded in rebuild still works.
    setItemsExpandable(false);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // A copy, because Refresh and setPath may rebuild the tree, which deletes the item.
        const QByteArray target = item->data(0, PathRole).toByteArray();
        // The current folder, opened again: read again, as a file manager does.
        if (target == path_ && Refresh()) {
            Q_EMIT Change();
            return;
        }
        (void)setPath(FileNames::fromBytes(target));
    });
}

QString DirTree::Path() const {
    return FileNames::fromBytes(path_);
}

bool DirTree::setPath(const QString& path) {
    if (!path.startsWith(u'/'))
        return false;
    const QByteArray target = normalized(path);
    // Tested before anything changes, so a folder that cannot be opened leaves the tree as it is.
    if (fileSystem_.openFolder(target) != 0)
        return false;
    show(target, volumes_.list());
    return true;
}

bool DirTree::openDrive(const QString& drive) {
    const std::vector<Volume> volumes = volumes_.list();
    const auto volume = std::find_if(volumes.begin(), volumes.end(),
                                     [&](const Volume& v) { return driveText(v) == drive; });
    if (volume == volumes.end() || !volume->ready ||
        fileSystem_.openFolder(volume->mountPoint) != 0)
        return false;
    // Returns to the folder last shown on this volume, or to its root if there is none or it no
    // longer opens.
    QByteArray target = lastFolderOfVolume_.value(volume->mountPoint, volume->mountPoint);
    if (fileSystem_.openFolder(target) != 0)
        target = volume->mountPoint;
    show(target, volumes);
    return true;
}

bool DirTree::Refresh() {
    if (path_.isEmpty() || fileSystem_.openFolder(path_) != 0)
        return false;
    // rebuild scrolls to the current folder, so the position is put back afterwards.
    const int scroll = verticalScrollBar()->value();
    rebuild(volumes_.list());
    verticalScrollBar()->setValue(scroll);
    return true;
}

void DirTree::show(const QByteArray& target, const std::vector<Volume>& volumes) {
    const int volume = volumeForPath(volumes, target);
    // Done even when the folder is already shown, so openDrive always finds the latest one.
    if (volume >= 0)
        lastFolderOfVolume_.insert(volumes[size_t(volume)].mountPoint, target);
    if (target == path_)
        return;
    // Set first, since rebuild reads path_ and receivers of Change may ask for Path().
    path_ = target;
    rebuild(volumes);
    Q_EMIT Change();
}

void DirTree::rebuild(const std::vector<Volume>& volumes) {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root of the folder's volume down to the folder.
    const int volume = volumeForPath(volumes, path_);
    volumeRoot_ = volume >= 0 ? volumes[size_t(volume)].mountPoint : QByteArray("/");
    const QByteArray& root = volumeRoot_;
    QList<QByteArray> chain;
    // Walks upwards, putting each parent in front: root "/mnt/a" and path "/mnt/a/b" give
    // "/mnt/a", "/mnt/a/b". The tests for "/" and empty end the loop even if the root is never
    // met.
    for (QByteArray p = path_;;) {
        chain.prepend(p);
        if (p == root || p == "/" || p.isEmpty())
            break;
        const qsizetype slash = p.lastIndexOf('/');
        p = slash <= 0 ? QByteArray("/") : p.left(slash);
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QByteArray& p : chain) {
        const QByteArray name = p == root ? p : p.mid(p.lastIndexOf('/') + 1);
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, FileNames::shownBytes(name));
        item->setIcon(0, open);
        item->setData(0, PathRole, p);
        item->setExpanded(true);
        parentItem = item;
    }

    std::vector<QByteArray> subfolders;
    // A failed listing is only logged; the chain is still shown.
    if (const int error = fileSystem_.listFolders(path_, subfolders))
        qCWarning(lcTree) << "could not list the subfolders of" << path_ << ":"
                          << std::strerror(error);
    std::vector<std::pair<std::u32string, QByteArray>> sorted;
    sorted.reserve(subfolders.size());
    for (QByteArray& name : subfolders)
        sorted.emplace_back(FileNames::folded(FileNames::fromBytes(name)), std::move(name));
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const int order = naturalCompare(a.first, b.first);
        // Names with equal keys are ordered by their bytes, so the order is the same on every
        // rebuild.
        return order != 0 ? order < 0 : a.second < b.second;
    });
    const QByteArray prefix = FolderPrefix(path_);
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(sorted.size()));
    for (const auto& [key, name] : sorted) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, FileNames::shownBytes(name));
        item->setIcon(0, closed);
        item->setData(0, PathRole, prefix + name);
        children.append(item);
    }
    // The chain holds at least path_ itself, so there is a parent to take ownership of the new
    // items. They are added in one go, which spares the view an update for each.
    if (parentItem) {
        parentItem->addChildren(children);
        setCurrentItem(parentItem);
        scrollToItem(parentItem);
    }
}
