#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Names packed into one buffer, each followed by '\0': a listing of 100,000 names costs two
// allocations instead of 100,000.
class PackedNames {
public:
    void clear() {
        bytes_.clear();
        starts_.clear();
    }
    void reserve(size_t names, size_t bytes) {
        starts_.reserve(names);
        bytes_.reserve(bytes);
    }
    void append(std::string_view name) {
        starts_.push_back(bytes_.size());
        bytes_.append(name);
        bytes_.push_back('\0');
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
    std::string bytes_;
    std::vector<size_t> starts_;
};

// A folder held open while a batch works on its files. Names are bare names of that folder
// (not empty, not "." or "..", without '/' or NUL; any other name fails with EINVAL), and the
// results are those of FileSystem::rename() and FileSystem::remove().
class BatchFolder {
public:
    virtual ~BatchFolder() = default;
    virtual int rename(const QByteArray& from, const QByteArray& to) = 0;
    virtual int remove(const QByteArray& name) = 0;
};

// The file system as Tavelo uses it. Paths and names are raw bytes; every call reports
// failure as an errno value (0 for success), so that callers can show their fixed texts and
// tests can see the cause.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Names of the entries of `folder` that are files (regular files and links to them), not
    // folders, and not hidden (not beginning with '.'). Order is unspecified.
    virtual int listFiles(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // The same listing into one packed buffer (replacing what it held). The file lists use
    // this one; by default it packs what listFiles() gives.
    virtual int listFilesPacked(const QByteArray& folder, PackedNames& names);

    // Names of the visible subfolders of `folder` (links to folders included).
    virtual int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // 0 when `path` is a folder that can be opened for listing.
    virtual int openFolder(const QByteArray& path) = 0;

    // Gives `from` the path `to`; never replaces an existing file.
    virtual int rename(const QByteArray& from, const QByteArray& to) = 0;

    // Removes exactly one entry that is not a folder; a link is removed, never its target.
    virtual int remove(const QByteArray& path) = 0;

    // The folder whose path is `prefix` (ending in '/'), for a batch over its files. By default
    // every call goes through rename() and remove() with prefix + name.
    virtual std::unique_ptr<BatchFolder> openBatchFolder(const QByteArray& prefix);
};

// The real file system through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    int listFiles(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int listFilesPacked(const QByteArray& folder, PackedNames& names) override;
    int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int openFolder(const QByteArray& path) override;
    int rename(const QByteArray& from, const QByteArray& to) override;
    int remove(const QByteArray& path) override;
    // Holds the folder open, so that no file pays for walking the path again.
    std::unique_ptr<BatchFolder> openBatchFolder(const QByteArray& prefix) override;
};
