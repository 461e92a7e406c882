#include "widgets/FileList.h"

#include "files/FileSystem.h"
#include "logging/Logging.h"
#include "names/FileName.h"
#include "names/FileOrder.h"
#include "names/NaturalOrder.h"
#include "widgets/ClassicControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

class FileList::Model : public QAbstractListModel {
public:
    explicit Model(FileList& list)
        : QAbstractListModel(&list)
        , list_(list) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(list_.ListCount());
    }

    // The new name a rename would give the row's file, shown; invalid when it keeps its name.
    static constexpr int NewNameRole = Qt::UserRole;
    // Whether that file cannot get its new name.
    static constexpr int BlockedRole = Qt::UserRole + 1;

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= list_.ListCount())
            return {};
        if (role == Qt::DisplayRole)
            return FileNames::shown(list_.List(index.row()));
        if (role != Qt::AccessibleTextRole && role != Qt::ToolTipRole && role != NewNameRole &&
            role != BlockedRole)
            return {};
        const QString name = list_.List(index.row());
        const Preview preview = list_.preview_ ? list_.preview_(name) : Preview{};
        if (!preview.changes) {
            if (role == Qt::AccessibleTextRole)
                return FileNames::shown(name);
            return {};
        }
        switch (role) {
        case NewNameRole:
            return FileNames::shown(preview.newName);
        case BlockedRole:
            return !preview.whyNot.isEmpty();
        default:
            return preview.whyNot.isEmpty()
                       ? list_.arrow_(FileNames::shown(name), FileNames::shown(preview.newName))
                       : preview.whyNot;
        }
    }

    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const FileList& list_;
};

// Paints a row that a rename would change: the name's unchanged beginning and end as they are,
// the part that goes struck through, and the part that comes after it, in the list's own font
// and colours; a row whose file cannot get its new name in the error colour.
class FileList::PreviewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant newName = index.data(Model::NewNameRole);
        if (!newName.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString name = item.text;
        const QString to = newName.toString();
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // The changing part: what lies between the longest common beginning and end.
        qsizetype head = 0;
        while (head < name.size() && head < to.size() && name[head] == to[head])
            ++head;
        qsizetype tail = 0;
        while (tail < name.size() - head && tail < to.size() - head &&
               name[name.size() - 1 - tail] == to[to.size() - 1 - tail])
            ++tail;
        const bool selected = item.state & QStyle::State_Selected;
        QColor colour = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // Red, lighter on a dark list, where the deep red cannot be read.
        if (index.data(Model::BlockedRole).toBool() && !selected)
            colour =
                Legibility::readable(QColor(0xC0, 0x1C, 0x28), item.palette.color(QPalette::Base),
                                     QColor(0xFF, 0x8A, 0x80));
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        painter->save();
        painter->setClipRect(area);
        painter->setPen(colour);
        int x = area.left();
        const auto draw = [&](const QString& text, bool struck) {
            if (text.isEmpty())
                return;
            QFont font = item.font;
            font.setStrikeOut(struck);
            painter->setFont(font);
            const QFontMetrics metrics(font);
            painter->drawText(QRect(x, area.top(), metrics.horizontalAdvance(text), area.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += metrics.horizontalAdvance(text);
        };
        draw(name.left(head), false);
        draw(name.mid(head, name.size() - head - tail), true);
        draw(to.mid(head, to.size() - head - tail), false);
        draw(name.right(tail), false);
        painter->restore();
    }
};

FileList::FileList(FileSystem& fileSystem, QWidget* parent)
    : QListView(parent)
    , fileSystem_(fileSystem)
    , model_(new Model(*this))
    , scratch_(std::make_unique<Scratch>()) {
    setModel(model_);
    setItemDelegate(new PreviewDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, [this] { Q_EMIT Click(); });
    connect(this, &QListView::doubleClicked, this, [this] { Q_EMIT DblClick(); });
}

void FileList::setPreview(
    std::function<Preview(const QString& name)> preview,
    std::function<QString(const QString& name, const QString& newName)> arrow) {
    preview_ = std::move(preview);
    arrow_ = std::move(arrow);
    previewChanged();
}

void FileList::previewChanged() {
    viewport()->update();
}

QString FileList::Path() const {
    return FileNames::fromBytes(path_);
}

void FileList::setPath(const QString& path) {
    path_ = FileNames::toBytes(path);
    read();
}

void FileList::setPattern(const QString& pattern) {
    setFilter(pattern, WildcardPattern(pattern));
}

void FileList::setFilter(const QString& pattern, WildcardPattern filter) {
    patternText_ = pattern;
    pattern_ = std::move(filter);
    rowsCurrent_ = false;
    read();
    Q_EMIT PatternChange();
}

QString FileList::List(qsizetype index) const {
    return FileNames::fromBytes(listBytes(index));
}

QByteArrayView FileList::listBytes(qsizetype index) const {
    if (index < 0 || index >= ListCount())
        return {};
    putInOrder();
    return names_.at(rows_[size_t(index)]);
}

QString FileList::FileName() const {
    const qsizetype row = selectedRow();
    return row < 0 ? QString() : List(row);
}

void FileList::Refresh() {
    // The same folder read again: the view stays where the user left it.
    const int scroll = verticalScrollBar()->value();
    read();
    verticalScrollBar()->setValue(scroll);
}

void FileList::readFolderOf(const FileList& other, const QString& name) {
    path_ = other.path_;
    patternText_ = name;
    pattern_ = WildcardPattern::named(name);
    rowsCurrent_ = false;
    // The other list's folder, whatever this list held at that path before.
    listedId_ = other.listedId_;
    folderGone_ = other.folderGone_;
    read(other.folder_);
    Q_EMIT PatternChange();
}

ListedFiles FileList::listedNow() const {
    ListedFiles listed{folder_, path_, {}};
    for (qsizetype row = 0; row < ListCount(); ++row)
        (void)listed.names.append(viewOf(listBytes(row)));
    return listed;
}

using FileOrder::SortEntry;

// Working memory of read() and putInOrder(), kept from one read to the next so that a large folder
// is not paid again in allocations and page faults at every keystroke. It never holds names across
// reads: each read starts by clearing it.
struct FileList::Scratch {
    LargeArray<char> keys;
    // Where each key begins, and one past the last key.
    LargeArray<std::uint32_t> keyStarts;
    LargeArray<SortEntry> entries;
    LargeArray<SortEntry> spare;
    // A name's match key in filter(), its folded code points in sortNames().
    std::u32string folded;
    // Which names are listed, while the list is picked out of order_.
    LargeArray<std::uint8_t> listed;
};

FileList::~FileList() = default;

void FileList::read() {
    if (namesAreCurrent()) {
        // The folder is as it was read: a new pattern filters the names in memory, and the
        // same pattern gives the same list.
        if (!rowsCurrent_)
            relist([this] { filter(); });
        return;
    }
    std::optional<FolderWatch::Mark> since;
    // Taken before the folder is opened: a change made while it is read is one the watch tells.
    if (watch_ && !path_.isEmpty() && watch_->folder() == path_)
        since = watch_->mark();
    int error = ENOENT;
    std::shared_ptr<HeldFolder> folder =
        path_.isEmpty() ? nullptr : fileSystem_.holdFolder(path_, error);
    FolderId id;
    const bool told = folder && folder->folderId(id) == 0;
    // The same path read again must still name the folder it named: the files of another
    // folder put at its place are never listed under it. A folder that cannot be opened for
    // want of rights is still there.
    const bool again = listedId_ && listedPath_ == path_;
    folderGone_ = again && (folder ? told && !isSameFolder(id, *listedId_)
                                   : error == ENOENT || error == ENOTDIR);
    if (folderGone_) {
        read(nullptr, ENOENT);
        Q_EMIT FolderGone();
        return;
    }
    if (!again)
        listedId_ = told ? std::optional<FolderId>(id) : std::nullopt;
    read(std::move(folder), error, since);
}

bool FileList::namesAreCurrent() const {
    return listedAt_ && folder_ && listedPath_ == path_ && watch_->folder() == path_ &&
           watch_->unchangedSince(*listedAt_);
}

void FileList::read(std::shared_ptr<HeldFolder> folder, int holdError,
                    std::optional<FolderWatch::Mark> since) {
    // Several reads may follow each other before anyone looks at the list (the folder rule
    // reads twice): a read only finds the matching names, and they are put in order when the
    // list is first looked at.
    relist([&] {
        folder_ = std::move(folder);
        bool lookedBeyond = false;
        int error = folder_ ? folder_->listFiles(names_, lookedBeyond) : holdError;
        // The keys of putInOrder() are counted in 32 bits.
        if (error == 0 &&
            naturalKeyCapacity(names_.byteSize()) > std::numeric_limits<std::uint32_t>::max())
            error = EOVERFLOW;
        // The list shows a folder it cannot read as an empty one, as the window always has.
        if (error != 0) {
            names_.clear();
            if (!path_.isEmpty() && !folderGone_)
                qCWarning(lcFiles) << "could not list" << path_ << ":" << std::strerror(error);
        }
        // A link's target may change with no change to the folder, and no watch tells that.
        listedAt_ = error == 0 && !lookedBeyond ? since : std::nullopt;
        listedPath_ = path_;
        orderKnown_ = false;
        filter();
    });
}

void FileList::relist(const std::function<void()>& change) {
    const QByteArray selected = listBytes(selectedRow()).toByteArray();
    model_->reset(change);
    if (!selected.isEmpty()) {
        for (qsizetype row = 0; row < ListCount(); ++row) {
            if (listBytes(row) == selected) {
                setCurrentIndex(model_->index(int(row)));
                break;
            }
        }
    }
}

void FileList::filter() {
    std::u32string& key = scratch_->folded;
    // Most names and patterns are ASCII: those are matched on the bytes, with no key made.
    const bool asciiPattern = pattern_.keysAreAscii();
    const auto matches = [&](std::uint32_t name) {
        const QByteArrayView bytes = names_.at(name);
        if (asciiPattern && FileNames::isAscii(bytes))
            return pattern_.matchesAsciiName(bytes);
        return pattern_.matchesKey(FileNames::matchKeyFromBytes(bytes, key));
    };
    rows_.clear();
    if (orderKnown_) {
        for (const std::uint32_t name : order_)
            if (matches(name))
                rows_.push_back(name);
        ordered_ = true;
    } else {
        for (std::uint32_t name = 0; name < names_.size(); ++name)
            if (matches(name))
                rows_.push_back(name);
        ordered_ = rows_.size() < 2;
    }
    rowsCurrent_ = true;
}

void FileList::putInOrder() const {
    if (ordered_)
        return;
    if (!listedAt_) {
        // Names that the next read replaces: only the list is sorted.
        sortNames(rows_);
        ordered_ = true;
        return;
    }
    // Names the watch vouches for: every one of them is put in order once, and the lists of
    // the patterns that follow are picked out of that order.
    order_.resize(names_.size());
    for (std::uint32_t name = 0; name < names_.size(); ++name)
        order_[name] = name;
    sortNames(order_);
    orderKnown_ = true;
    if (rows_.size() == names_.size()) {
        std::copy(order_.begin(), order_.end(), rows_.begin());
    } else {
        LargeArray<std::uint8_t>& listed = scratch_->listed;
        listed.resize(names_.size());
        std::fill(listed.begin(), listed.end(), std::uint8_t(0));
        for (const std::uint32_t name : rows_)
            listed[name] = 1;
        size_t row = 0;
        for (const std::uint32_t name : order_)
            if (listed[name])
                rows_[row++] = name;
    }
    ordered_ = true;
}

void FileList::sortNames(LargeArray<std::uint32_t>& indexes) const {
    Scratch& s = *scratch_;
    // Room for the longest keys: never more code points than bytes.
    s.keys.clear();
    s.keys.resize(naturalKeyCapacity(names_.byteSize()));
    char* const keys = s.keys.data();
    s.keyStarts.clear();
    s.entries.clear();
    size_t keysEnd = 0;
    for (const std::uint32_t name : indexes) {
        const std::u32string_view folded = FileNames::foldedFromBytes(names_.at(name), s.folded);
        const size_t length = writeNaturalKey(keys + keysEnd, folded);
        s.entries.push_back(
            {FileOrder::headOf(keys + keysEnd, length), std::uint32_t(s.keyStarts.size()), name});
        s.keyStarts.push_back(std::uint32_t(keysEnd));
        keysEnd += length;
    }
    s.keyStarts.push_back(std::uint32_t(keysEnd));
    const auto keyOf = [&](const SortEntry& e) {
        const std::uint32_t start = s.keyStarts[e.match];
        return std::string_view(keys + start, s.keyStarts[e.match + 1] - start);
    };
    const auto headAt = [&](const SortEntry& e, size_t depth) {
        const std::string_view key = keyOf(e);
        return depth < key.size() ? FileOrder::headOf(key.data() + depth, key.size() - depth) : 0;
    };
    const auto keySize = [&](const SortEntry& e) {
        return size_t(s.keyStarts[e.match + 1] - s.keyStarts[e.match]);
    };
    FileOrder::sortEntries(s.entries, s.spare, headAt, keySize,
                           [&](const SortEntry& a, const SortEntry& b) {
                               // Heads of one depth: equal heads leave it to the keys.
                               if (a.head != b.head)
                                   return a.head < b.head;
                               const int order = keyOf(a).compare(keyOf(b));
                               if (order != 0)
                                   return order < 0;
                               // Names equal but for letter case: a fixed order all the same.
                               return FileNames::fromBytes(names_.at(a.name)) <
                                      FileNames::fromBytes(names_.at(b.name));
                           });
    for (size_t i = 0; i < s.entries.size(); ++i)
        indexes[i] = s.entries[i].name;
}

qsizetype FileList::selectedRow() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            Q_EMIT DblClick();
        return;
    }
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid())
        Q_EMIT Click();
}
