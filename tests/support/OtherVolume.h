#pragma once

#include "support/TestSupport.h"
#include "support/TrashSupport.h"

#include <QByteArray>
#include <cstdio>
#include <sys/stat.h>

namespace test {

// A tmpfs mounted in a temporary folder: a volume of its own, with a folder of files on it
// (f1.txt, f2.txt and keep.doc, each holding its own name).
struct OtherVolume {
    OtherVolume()
        : top(root.pathBytes() + "/volume")
        , made(::mkdir(top.constData(), 0755) == 0)
        , mount(top, "size=4m,mode=0755")
        , folder(top + "/sub") {
        if (mount.mounted() && ::mkdir(folder.constData(), 0755) == 0) {
            for (const char* name : {"f1.txt", "f2.txt", "keep.doc"}) {
                FILE* file = std::fopen((folder + '/' + name).constData(), "wb");
                if (file) {
                    std::fputs(name, file);
                    std::fclose(file);
                }
            }
        }
    }

    TempFolder root;
    QByteArray top;
    bool made;
    TmpfsMount mount;
    QByteArray folder;
};

} // namespace test
