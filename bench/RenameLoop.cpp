// The plain C loops beside the real window's figure (window_rename.sh): makes a folder of
// empty files, and renames every *.txt of a folder to *.bak with renameat2(RENAME_NOREPLACE),
// in the folder's own order (as its reading gives the names) or in the list's (byte order,
// which is the list's for the names made here), printing the milliseconds the loop took. The
// folder's order also with each chunk of 4,096 names looked up ahead by the program's own
// LookupsAhead, where the program would (the helpers' start timed with the loop).

#include "LookedUpAhead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "tavelo_rename_loop: %s\n", what.c_str());
    std::exit(1);
}

void make(const char* folder, int n) {
    if (mkdir(folder, 0700) != 0)
        fail(std::string("cannot create ") + folder + ": " + std::strerror(errno));
    const int dir = open(folder, O_RDONLY | O_DIRECTORY);
    for (int i = 1; i <= n; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "f%06d.txt", i);
        const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            fail(std::string("cannot create ") + name + ": " + std::strerror(errno));
        close(fd);
    }
    syncfs(dir);
    close(dir);
}

std::vector<std::string> textNames(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder);
    if (!dir)
        fail(std::string("cannot read ") + folder + ": " + std::strerror(errno));
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

void renameAll(const char* folder, bool listOrder, bool ahead) {
    std::vector<std::string> from = textNames(folder);
    if (listOrder)
        std::sort(from.begin(), from.end());
    std::vector<std::string> to;
    to.reserve(from.size());
    for (const std::string& name : from)
        to.push_back(name.substr(0, name.size() - 3) + "bak");
    const int dir = open(folder, O_RDONLY | O_DIRECTORY);
    syncfs(dir);
    // The program's own lookups ahead, on a folder held as the program holds it.
    PosixFileSystem files;
    int error = 0;
    const std::shared_ptr<HeldFolder> held = ahead ? files.holdFolder(folder, error) : nullptr;
    if (ahead && !held)
        fail(std::string("cannot hold ") + folder + ": " + std::strerror(error));
    const auto start = std::chrono::steady_clock::now();
    if (held) {
        const size_t failed = renameLookingAhead(dir, *held, from, to);
        if (failed < from.size())
            fail("renameat2 " + from[failed] + ": " + std::strerror(errno));
    } else {
        for (size_t i = 0; i < from.size(); ++i)
            if (syscall(SYS_renameat2, dir, from[i].c_str(), dir, to[i].c_str(),
                        1 /* NOREPLACE */) != 0)
                fail("renameat2 " + from[i] + ": " + std::strerror(errno));
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    close(dir);
    std::printf("%.1f\n", took.count());
}

void usage() {
    std::fprintf(stderr, "usage: tavelo_rename_loop make FOLDER N\n"
                         "       tavelo_rename_loop folder-order|list-order|folder-order-ahead "
                         "FOLDER\n"
                         "       tavelo_rename_loop last FOLDER  (its last *.txt as read)\n");
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3)
        usage();
    const std::string what = argv[1];
    if (what == "make" && argc == 4)
        make(argv[2], std::atoi(argv[3]));
    else if ((what == "folder-order" || what == "list-order" || what == "folder-order-ahead") &&
             argc == 3)
        renameAll(argv[2], what == "list-order", what == "folder-order-ahead");
    else if (what == "last" && argc == 3) {
        const std::vector<std::string> names = textNames(argv[2]);
        if (names.empty())
            fail("no *.txt there");
        std::printf("%s\n", names.back().c_str());
    } else
        usage();
    return 0;
}
