#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A real FAT file system, which ignores letter case: an image made with mkfs.vfat and mounted
// with fusefat in a temporary folder, unmounted when it goes. Needs dosfstools, fusefat and
// /dev/fuse; where one is missing, ready() is false and whyNot() says which.
class FatVolume {
public:
    FatVolume();
    ~FatVolume();
    FatVolume(const FatVolume&) = delete;
    FatVolume& operator=(const FatVolume&) = delete;

    bool ready() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }
    // The mounted volume's root folder.
    QString path() const;
    QByteArray pathBytes() const;
    // Creates a file in the volume with the given content.
    void file(const QByteArray& name, const QByteArray& content = {});
    // Every entry of the volume's root, with letter case as the volume keeps it, sorted.
    std::vector<QByteArray> names() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace test

// Skips the test, saying why, when no FAT volume can be mounted here.
#define REQUIRE_FAT_VOLUME(volume)                                                                 \
    if (!(volume).ready())                                                                         \
    GTEST_SKIP() << "no FAT volume: " << (volume).whyNot().toStdString()
