#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Trash;
struct TrashedItem;

// Memory for the working arrays of large listings. A folder of 100,000 files needs a few
// megabytes, and touching them 4 KB page by 4 KB page costs more than reading the folder, so
// blocks from 1 MB on are taken as huge pages where the system offers them.
namespace LargeMemory {
// At least `bytes` of memory, not initialised; release() takes the same `bytes` back.
void* allocate(size_t bytes);
void release(void* block, size_t bytes);
} // namespace LargeMemory

// A growing array of plain values in LargeMemory. New values are not initialised: resize()
// only makes room for values the caller then writes.
template <typename T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { swap(other); }
    LargeArray& operator=(LargeArray&& other) noexcept {
        swap(other);
        return *this;
    }
    ~LargeArray() { LargeMemory::release(data_, capacity_ * sizeof(T)); }

    void swap(LargeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }

    void clear() { size_ = 0; }
    void reserve(size_t count) {
        if (count > capacity_)
            reallocate(count);
    }
    void resize(size_t count) {
        reserve(count);
        size_ = count;
    }
    void push_back(const T& value) {
        if (size_ == capacity_)
            reallocate(std::max<size_t>(64, capacity_ * 2));
        data_[size_++] = value;
    }
    void append(const T* values, size_t count) {
        if (count == 0)
            return;
        if (size_ + count > capacity_)
            reallocate(std::max(size_ + count, capacity_ * 2));
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }

private:
    void reallocate(size_t capacity) {
        T* fresh = static_cast<T*>(LargeMemory::allocate(capacity * sizeof(T)));
        if (size_ > 0)
            std::memcpy(fresh, data_, size_ * sizeof(T));
        LargeMemory::release(data_, capacity_ * sizeof(T));
        data_ = fresh;
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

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
    // The same name as a NUL-terminated text.
    const char* c_str(size_t index) const { return bytes_.data() + starts_[index]; }
    size_t byteSize() const { return bytes_.size(); }

private:
    LargeArray<char> bytes_;
    LargeArray<std::uint32_t> starts_;
};

// A folder held open by the descriptor taken when it was first read. Every operation works
// relative to that descriptor, so that what a list shows is what is acted on, whatever another
// program does to the folder's path meanwhile. Names are bare names of the folder (not empty,
// not "." or "..", without '/' or NUL; any other name fails with EINVAL). Every call reports
// failure as an errno value (0 for success).
class HeldFolder {
public:
    virtual ~HeldFolder() = default;

    // Names of the entries that are files (regular files and links to them), not folders, and
    // not hidden (not beginning with '.'), packed into `names` (replacing what it held). Order
    // is unspecified.
    virtual int listFiles(PackedNames& names) = 0;

    // Gives the file `from` the name `to`; never replaces an existing entry. An entry that is
    // a folder (or a link to one) is not renamed: EISDIR.
    int rename(const QByteArray& from, const QByteArray& to) {
        if (const int error = checkRenamable(from))
            return error;
        return renameChecked(from, to);
    }

    // The two halves of rename(), for a batch that checks its next item while the system
    // renames the current one. checkRenamable(): EINVAL for a name that is not a bare name,
    // EISDIR for a folder or a link to one, 0 for anything rename() may go on with.
    virtual int checkRenamable(const QByteArray& name) = 0;
    // rename() of an entry that checkRenamable() has just let through. May run on another
    // thread than the check, one call at a time.
    virtual int renameChecked(const QByteArray& from, const QByteArray& to) = 0;

    // The folder's absolute path where it is now, as the system sees it through the held
    // descriptor: a folder moved since is found at its new place. The path it was held by when
    // the system cannot tell.
    virtual QByteArray currentPath() = 0;

    // Moves the entry `name` (a file or a link, never a folder) into `trash`, whose record says
    // it came from `folderPath` (this folder's currentPath(), taken once per batch); `out` tells
    // where it went. An entry that cannot go to the Trash stays where it is: nothing is ever
    // deleted for good.
    virtual int moveToTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                            TrashedItem& out) = 0;

    // Brings the file that moveToTrash() put in `item` back to `name` in this folder and
    // removes its trash record; never replaces an existing entry.
    virtual int restoreFromTrash(Trash& trash, const TrashedItem& item, const QByteArray& name) = 0;
};

// The file system as Tavelo uses it. Paths are raw bytes; a path holding a NUL byte names no
// folder (EINVAL). Every call reports failure as an errno value (0 for success), so that
// callers can show their fixed texts and tests can see the cause.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens the folder at `path` and holds it; nullptr and the errno in `error` when it cannot
    // be opened for listing.
    virtual std::shared_ptr<HeldFolder> holdFolder(const QByteArray& path, int& error) = 0;

    // Names of the visible subfolders of `folder` (links to folders included).
    virtual int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // 0 when `path` is a folder that can be opened for listing.
    virtual int openFolder(const QByteArray& path) = 0;
};

// The real file system through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    std::shared_ptr<HeldFolder> holdFolder(const QByteArray& path, int& error) override;
    int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int openFolder(const QByteArray& path) override;
};
