#pragma once

#include "names/LargeMemory.h"

#include <QByteArrayView>
#include <cstdint>
#include <limits>
#include <string_view>

// The bytes of a name as PackedNames takes them.
inline std::string_view viewOf(QByteArrayView bytes) {
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

// Names packed into one buffer, each followed by '\0': a listing of 100,000 names costs two
// allocations instead of 100,000.
class PackedNames {
public:
    void clear() {
        bytes_.clear();
        starts_.clear();
    }
    // Adds a name; false (nothing added) once the names fill 4 GB.
    bool append(std::string_view name) {
        if (bytes_.size() + name.size() + 1 > std::numeric_limits<std::uint32_t>::max())
            return false;
        starts_.push_back(std::uint32_t(bytes_.size()));
        bytes_.append(name.data(), name.size());
        bytes_.push_back('\0');
        return true;
    }
    size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // The name at `index`, without its terminating '\0'.
    QByteArrayView at(size_t index) const {
        const size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
        return QByteArrayView(bytes_.data() + starts_[index], qsizetype(end - 1 - starts_[index]));
    }
    size_t byteSize() const { return bytes_.size(); }

    // Asks the processor to fetch where the name at `index` begins, then, once that is at hand,
    // its bytes: a lookup that will read names in no order of theirs does so a few names ahead.
    void prefetchStart(size_t index) const { __builtin_prefetch(starts_.data() + index); }
    void prefetchBytes(size_t index) const { __builtin_prefetch(bytes_.data() + starts_[index]); }

private:
    LargeArray<char> bytes_;
    LargeArray<std::uint32_t> starts_;
};
