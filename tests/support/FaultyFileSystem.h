#pragma once

#include "batch/TaskThread.h"
#include "files/FileSystem.h"
#include "support/Printers.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace test {

// The real file system, except that chosen calls fail with chosen errors without touching
// anything, and a hook can change the disk right before a call (someone else at work in the
// folder). The folders it holds are the real file system's held folders, wrapped: the faults
// reach the very code the program runs.
class FaultyFileSystem : public FileSystem {
public:
    enum Call { List, ListFolders, OpenFolder, Hold, Rename, MoveToTrash, Restore };

    struct Fault {
        Call call;
        // The n-th call of that kind fails (from 1); 0: every call whose path holds `pathPart`.
        int nth;
        int error;
        QByteArray pathPart = {};
    };

    explicit FaultyFileSystem(FileSystem& real)
        : real_(real) {}

    std::shared_ptr<HeldFolder> holdFolder(const QByteArray& path, int& error) override {
        if ((error = enter(Hold, path)))
            return nullptr;
        std::shared_ptr<HeldFolder> held = real_.holdFolder(path, error);
        if (!held)
            return nullptr;
        return std::make_shared<Folder>(*this, std::move(held), path);
    }
    int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) override {
        if (const int error = enter(ListFolders, folder)) {
            names.clear();
            return error;
        }
        return real_.listFolders(folder, names);
    }
    int openFolder(const QByteArray& path) override {
        if (const int error = enter(OpenFolder, path))
            return error;
        return real_.openFolder(path);
    }

    std::vector<Fault> faults;
    // Runs before every call, with the call's kind, its number among calls of that kind (from
    // 1) and its path (for the calls on a held folder: the path it was held by, and the name).
    std::function<void(Call, int, const QByteArray&)> before;
    std::map<Call, int> calls;
    // Whether the folders it holds say their lookups run side by side; unset: as the real ones.
    std::optional<bool> lookupsTogether;
    // Told of every lookup ahead, on whichever thread makes it.
    std::function<void(QByteArrayView)> lookedUp;

private:
    class Folder : public HeldFolder {
    public:
        Folder(FaultyFileSystem& owner, std::shared_ptr<HeldFolder> real, const QByteArray& path)
            : owner_(owner)
            , real_(std::move(real))
            , path_(path)
            , prefix_(path.endsWith('/') ? path : path + '/') {}

        using HeldFolder::listFiles;
        int listFiles(PackedNames& names, bool& lookedBeyond) override {
            if (const int error = owner_.enter(List, path_)) {
                names.clear();
                return error;
            }
            return real_->listFiles(names, lookedBeyond);
        }
        // A rename's hook and fault come with the check of its name, in item order, right
        // before the rename.
        int checkName(const QByteArray& name) override {
            if (const int error = owner_.enter(Rename, prefix_ + name))
                return error;
            return real_->checkName(name);
        }
        int renameFile(const QByteArray& from, const QByteArray& to) override {
            return real_->renameFile(from, to);
        }
        QByteArray currentPath() override { return real_->currentPath(); }
        int moveToTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                        TrashedItem& out) override {
            if (const int error = owner_.enter(MoveToTrash, prefix_ + name))
                return error;
            return real_->moveToTrash(trash, folderPath, name, out);
        }
        int restoreFromTrash(Trash& trash, const TrashedItem& item,
                             const QByteArray& name) override {
            if (const int error = owner_.enter(Restore, prefix_ + name))
                return error;
            return real_->restoreFromTrash(trash, item, name);
        }
        int findInTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                        std::int64_t since, std::uint64_t inode, TrashedItem& out) override {
            return real_->findInTrash(trash, folderPath, name, since, inode, out);
        }
        int folderId(FolderId& out) override { return real_->folderId(out); }
        bool removed() override { return real_->removed(); }
        bool inodesHold() override { return real_->inodesHold(); }
        int listInodes(PackedNames& names, LargeArray<std::uint64_t>& inodes) override {
            return real_->listInodes(names, inodes);
        }
        int identify(const QByteArray& name, FileIdentity& out) override {
            return real_->identify(name, out);
        }
        bool lookupsRunTogether() override {
            return owner_.lookupsTogether.value_or(real_->lookupsRunTogether());
        }
        // Called from the helpers' threads, never through the hook.
        void lookUp(QByteArrayView name) override {
            if (owner_.lookedUp)
                owner_.lookedUp(name);
            real_->lookUp(name);
        }

    private:
        FaultyFileSystem& owner_;
        std::shared_ptr<HeldFolder> real_;
        QByteArray path_;
        QByteArray prefix_;
    };

    // A batch may make its calls from a thread of its own, one that may not touch folders: the
    // hook runs on the thread that started the batch, as the rest of the test does.
    int enter(Call call, const QByteArray& path) {
        int error = 0;
        TaskThread::onStartingThread([&] { error = enterHere(call, path); });
        return error;
    }

    int enterHere(Call call, const QByteArray& path) {
        const int number = ++calls[call];
        if (before)
            before(call, number, path);
        for (const Fault& f : faults) {
            if (f.call != call)
                continue;
            if (f.nth != 0 ? f.nth == number : path.contains(f.pathPart))
                return f.error;
        }
        return 0;
    }

    FileSystem& real_;
};

} // namespace test
