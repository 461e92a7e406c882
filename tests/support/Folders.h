#pragma once

// The folders the tests of batches, undo and settings start with.

#include "support/BatchSupport.h"

namespace test {

// f1.txt .. f3.txt and keep.doc, which no operation of the undo tests lists.
inline void fillUndoFolder(TempFolder& folder) {
    addNumberedFiles(folder, 3);
    folder.file("keep.doc", "keep");
}

// f1.txt .. f5.txt with distinct contents, and two entries no batch may touch.
inline void fillBatchFolder(TempFolder& folder) {
    addNumberedFiles(folder, 5);
    folder.file("other.doc", "keep");
    folder.folder("sub");
}

// f1.txt .. f3.txt, another file and a folder with a .txt file of its own, which the Single
// page never reaches.
inline void fillSingleFolder(TempFolder& folder) {
    addNumberedFiles(folder, 3);
    folder.file("other.doc", "keep");
    folder.folder("sub");
    folder.file("sub/inside.txt", "inside");
}

// Two .txt files and one .doc.
inline void fillSettingsFolder(TempFolder& folder) {
    folder.file("a.txt", "a");
    folder.file("b.txt", "b");
    folder.file("c.doc", "c");
}

} // namespace test
