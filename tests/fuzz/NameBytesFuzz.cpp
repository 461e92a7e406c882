// Fuzz target: names go from their bytes on disk to text and back unchanged, and two different
// byte strings never become the same text.
// Input: two byte strings, cut at the first NUL.

#include "FuzzSupport.h"

#include "names/FileName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<QByteArray> in = fuzz::fields(data, size, 2);
    for (const QByteArray& bytes : in) {
        const QString text = FileNames::fromBytes(bytes);
        if (FileNames::toBytes(text) != bytes)
            fuzz::fail("a name did not come back to its bytes",
                       {QString::fromLatin1(bytes.toHex()), text,
                        QString::fromLatin1(FileNames::toBytes(text).toHex())});
        std::u32string buffer;
        if (FileNames::foldedFromBytes(bytes, buffer) != FileNames::folded(text))
            fuzz::fail("folding the bytes differs from folding the text",
                       {QString::fromLatin1(bytes.toHex()), text});
    }
    if (in[0] != in[1] && FileNames::fromBytes(in[0]) == FileNames::fromBytes(in[1]))
        fuzz::fail("two names became one text",
                   {QString::fromLatin1(in[0].toHex()), QString::fromLatin1(in[1].toHex())});
    return 0;
}
