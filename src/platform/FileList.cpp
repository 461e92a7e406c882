/*
 * Lists the files of one folder that match a wildcard pattern, in natural order. Setting the path
 * or pattern, or calling Refresh(), leads to read(), which fills names_ again inside a model reset
 * and restores the selection by name. The model only refers to names_, so that vector may change
 * only within Model::reset(). Mouse and keyboard use both end in the Click and DblClick signals.
 */
#include "platform/FileList.h"

#include "platform/FileName.h"
#include "platform/FileSystem.h"
#include "platform/NaturalOrder.h"

#include <QKeyEvent>
#include <algorithm>
#include <functional>

class FileList::Model : public QAbstractListModel {
public:
    explicit Model(const std::vector<QString>& names, QObject* parent)
        : QAbstractListModel(parent)
        , names_(names) {}

    // The list is flat: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(names_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= names_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FileNames::shown(names_[size_t(index.row())]);
        return {};
    }

    // Views drop their current index and selection on a reset, so callers save beforehand what
    // they want to keep.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const std::vector<QString>& names_;
};

FileList::FileList(FileSystem& fileSystem, QWidget* parent)
    : QListView(parent)
    , fileSystem_(fileSystem)
    , model_(new Model(names_, this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, [this] { Q_EMIT Click(); });
    connect(this, &QListView::doubleClicked, this, [this] { Q_EMIT DblClick(); });
}

QString FileList::Path() const {
    return FileNames::fromBytes(path_);
}

void FileList::setPath(const QString& path) {
    path_ = FileNames::toBytes(path);
    read();
}

// PatternChange comes after read(), so handlers find the list already filtered.
void FileList::setPattern(const QString& pattern) {
    patternText_ = pattern;
    pattern_ = WildcardPattern(pattern);
    read();
    Q_EMIT PatternChange();
}

QString FileList::List(qsizetype index) const {
    if (index < 0 || index >= ListCount())
        return {};
    return names_[size_t(index)];
}

// Returns the real name from names_, not the text shown, and an empty string unless the current
// row is also selected.
QString FileList::FileName() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return {};
    return List(current.row());
}

void FileList::Refresh() {
    read();
}

void FileList::read() {
    std::vector<QByteArray> raw;
    // An empty path fails with ENOENT without asking the file system. After any error the list is
    // emptied and the code stays in lastError_.
    lastError_ = path_.isEmpty() ? ENOENT : fileSystem_.listFiles(path_, raw);
    if (lastError_ != 0)
        raw.clear();

    // The folded key is computed once per name and serves both the pattern match and the sort.
    struct Entry {
        QString name;
        std::u32string key;
    };
    std::vector<Entry> entries;
    entries.reserve(raw.size());
    for (const QByteArray& bytes : raw) {
        QString name = FileNames::fromBytes(bytes);
        std::u32string key = FileNames::folded(name);
        if (pattern_.matchesFolded(key))
            entries.push_back({std::move(name), std::move(key)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int order = naturalCompare(a.key, b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    // Must be read before the reset, which clears both the selection and names_.
    const QString selected = FileName();
    model_->reset([&] {
        names_.clear();
        names_.reserve(entries.size());
        for (Entry& e : entries)
            names_.push_back(std::move(e.name));
    });
    // A file that has vanished or no longer matches leaves nothing selected.
    if (!selected.isEmpty()) {
        const auto it = std::find(names_.begin(), names_.end(), selected);
        if (it != names_.end())
            setCurrentIndex(model_->index(int(it - names_.begin())));
    }
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // Enter counts as a double-click and does not reach the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            Q_EMIT DblClick();
        return;
    }
    // Comparing the index before and after catches whatever key moved the current row, such as an
    // arrow key, and reports it as a click.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid())
        Q_EMIT Click();
}
