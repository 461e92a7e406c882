#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

// Shows names and contents readably when a folder comparison fails.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            *os << c;
        } else {
            static const char hex[] = "0123456789abcdef";
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        }
    }
    *os << '"';
}

namespace test {

// The real file system, except that chosen calls fail with chosen errors without touching
// anything, and a hook can change the disk right before a call (someone else at work in the
// folder).
class FaultyFileSystem : public FileSystem {
public:
    enum Call { List, ListFolders, OpenFolder, Rename, Remove };

    struct Fault {
        Call call;
        // The n-th call of that kind fails (from 1); 0: every call whose path holds `pathPart`.
        int nth;
        int error;
        QByteArray pathPart = {};
    };

    explicit FaultyFileSystem(FileSystem& real)
        : real_(real) {}

    int listFiles(const QByteArray& folder, std::vector<QByteArray>& names) override {
        if (const int error = enter(List, folder)) {
            names.clear();
            return error;
        }
        return real_.listFiles(folder, names);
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
    int rename(const QByteArray& from, const QByteArray& to) override {
        if (const int error = enter(Rename, from))
            return error;
        return real_.rename(from, to);
    }
    int remove(const QByteArray& path) override {
        if (const int error = enter(Remove, path))
            return error;
        return real_.remove(path);
    }

    std::vector<Fault> faults;
    // Runs before every call, with the call's kind, its number among calls of that kind (from
    // 1) and its path.
    std::function<void(Call, int, const QByteArray&)> before;
    std::map<Call, int> calls;

private:
    int enter(Call call, const QByteArray& path) {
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
