#pragma once

// The rename loop of both benchmarks with each chunk's names looked up ahead, as the program
// does: the file system's limit for a program that looks its names up ahead.

#include "batch/LookupsAhead.h"
#include "files/FileSystem.h"
#include "names/PackedNames.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// Renames from[i] to to[i] in the folder `dir` (also held as `held`) with
// renameat2(RENAME_NOREPLACE), in their order, each chunk of 4,096 first looked up by the
// program's own LookupsAhead where the program would. The index of the rename that failed,
// errno telling why, or from.size().
inline size_t renameLookingAhead(int dir, HeldFolder& held, const std::vector<std::string>& from,
                                 const std::vector<std::string>& to) {
    constexpr size_t Chunk = 4096;
    const std::unique_ptr<LookupsAhead> lookups =
        LookupsAhead::forRenames(held, std::int64_t(from.size()));
    PackedNames names, newNames;
    for (size_t first = 0; first < from.size(); first += Chunk) {
        const size_t end = std::min(from.size(), first + Chunk);
        if (lookups) {
            names.clear();
            newNames.clear();
            for (size_t i = first; i < end; ++i) {
                names.append(from[i]);
                newNames.append(to[i]);
            }
            lookups->lookUp(names, newNames);
        }
        for (size_t i = first; i < end; ++i)
            if (syscall(SYS_renameat2, dir, from[i].c_str(), dir, to[i].c_str(),
                        1 /* NOREPLACE */) != 0)
                return i;
    }
    return from.size();
}
