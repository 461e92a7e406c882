#include "batch/UndoRecord.h"

#include <cstdint>
#include <limits>

namespace {

std::string_view viewOf(QByteArrayView bytes) {
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

// Whether `names` takes one more name of `size` bytes (names hold at most 4 GB).
bool hasRoomFor(const PackedNames& names, qsizetype size) {
    return names.byteSize() + size_t(size) + 1 <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

void UndoRecord::start(std::shared_ptr<HeldFolder> folder) {
    clear();
    folder_ = std::move(folder);
}

void UndoRecord::clear() {
    folder_.reset();
    names_.clear();
    newNames_.clear();
    trashed_.clear();
}

void UndoRecord::renamed(QByteArrayView from, QByteArrayView to) {
    // Both names or neither: the two lists stay item for item.
    if (!hasRoomFor(names_, from.size()) || !hasRoomFor(newNames_, to.size()))
        return;
    names_.append(viewOf(from));
    newNames_.append(viewOf(to));
}

void UndoRecord::trashed(QByteArrayView name, const TrashedItem& where) {
    if (names_.append(viewOf(name)))
        trashed_.push_back(where);
}
