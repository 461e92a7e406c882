#pragma once

#include <QByteArray>
#include <vector>

// The file system as Tavelo uses it. Paths and names are raw bytes; every call reports
// failure as an errno value (0 for success), so that callers can show their fixed texts and
// tests can see the cause.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Names of the entries of `folder` that are files (regular files and links to them), not
    // folders, and not hidden (not beginning with '.'). Order is unspecified.
    virtual int listFiles(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // Names of the visible subfolders of `folder` (links to folders included).
    virtual int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // 0 when `path` is a folder that can be opened for listing.
    virtual int openFolder(const QByteArray& path) = 0;

    // Gives `from` the path `to`; never replaces an existing file.
    virtual int rename(const QByteArray& from, const QByteArray& to) = 0;

    // Removes exactly one entry that is not a folder; a link is removed, never its target.
    virtual int remove(const QByteArray& path) = 0;
};

// The real file system through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    int listFiles(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int openFolder(const QByteArray& path) override;
    int rename(const QByteArray& from, const QByteArray& to) override;
    int remove(const QByteArray& path) override;
};
