/*
 * Makes a small FAT image, mounts it through FUSE, and lets a test create files in it and list
 * them. The constructor's steps build on one another; the first to fail leaves its reason in
 * whyNot_ and returns with mounted_ still false. The image and the mount point both lie in dir_,
 * which is removed only after the destructor's body has unmounted the volume. file() and names()
 * do not look at mounted_, so ready() has to be asked first.
 */
#include "support/FatVolume.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

// Runs a tool to its end; an empty text when it succeeded, else what went wrong.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Error output joins the normal output, so readAll() has both; the destructor looks for "busy"
    // in that text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False too when the tool cannot start or runs past 30 seconds. The program's name leads the
    // text, so a failure is never taken for success even if nothing was printed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(process.readAll()).trimmed();
    return {};
}

dev_t deviceOf(const QByteArray& path) {
    struct stat st;
    return stat(path.constData(), &st) == 0 ? st.st_dev : 0;
}

} // namespace

FatVolume::FatVolume() {
    for (const char* tool : {"mkfs.vfat", "fusefat", "fusermount"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
            QStandardPaths::findExecutable(QString::fromLatin1(tool),
                                           {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")})
                .isEmpty()) {
            whyNot_ = QString::fromLatin1(tool) + QStringLiteral(" is not installed");
            return;
        }
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot_ = QStringLiteral("/dev/fuse cannot be opened");
        return;
    }
    const QString image = dir_.path() + QStringLiteral("/fat.img");
    QFile file(image);
    // 8 << 20 is 8388608 bytes (8 MiB); mkfs.vfat takes the volume's size from the file's.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(8 << 20)) {
        whyNot_ = QStringLiteral("cannot make the image");
        return;
    }
    file.close();
    const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat")).isEmpty()
                             ? QStringLiteral("/sbin/mkfs.vfat")
                             : QStringLiteral("mkfs.vfat");
    if (QString failed = run(mkfs, {image}); !failed.isEmpty()) {
        whyNot_ = failed;
        return;
    }
    if (mkdir(pathBytes().constData(), 0755) != 0) {
        whyNot_ = QStringLiteral("cannot make the mount point");
        return;
    }
    // Read after mkdir and before the mount: for a missing folder deviceOf() gives 0, and the
    // plain folder would then pass for a mounted one.
    const dev_t before = deviceOf(pathBytes());
    if (QString failed = run(QStringLiteral("fusefat"),
                             {QStringLiteral("-o"), QStringLiteral("rw+"), image, path()});
        !failed.isEmpty()) {
        whyNot_ = failed;
        return;
    }
    // fusefat returns once the mount is asked for; the volume is there when the folder is on
    // another device.
    const QDeadlineTimer deadline(10000);
    while (deviceOf(pathBytes()) == before && !deadline.hasExpired())
        QThread::msleep(20);
    mounted_ = deviceOf(pathBytes()) != before;
    if (!mounted_)
        whyNot_ = QStringLiteral("the mount did not appear");
}

FatVolume::~FatVolume() {
    if (mounted_) {
        // A process of the test that has just ended may still hold a file of the volume for a
        // moment: the system closes an ended process's files after the parent has reaped it.
        const QDeadlineTimer deadline(10000);
        QString failed;
        // Only a busy volume is tried again, for up to ten seconds; other errors end the loop at
        // once.
        while (!(failed = run(QStringLiteral("fusermount"), {QStringLiteral("-u"), path()}))
                    .isEmpty() &&
               failed.contains(QStringLiteral("busy")) && !deadline.hasExpired())
            QThread::msleep(50);
        if (!failed.isEmpty())
            ADD_FAILURE() << failed.toStdString();
    }
}

QString FatVolume::path() const {
    return dir_.path() + QStringLiteral("/volume");
}

QByteArray FatVolume::pathBytes() const {
    return QFile::encodeName(path());
}

// Replaces a file already there, even one whose name differs only in letter case.
void FatVolume::file(const QByteArray& name, const QByteArray& content) {
    const QByteArray full = pathBytes() + '/' + name;
    FILE* f = fopen(full.constData(), "wb");
    if (!f) {
        ADD_FAILURE() << "cannot create " << full.constData();
        return;
    }
    fwrite(content.constData(), 1, size_t(content.size()), f);
    // Small contents wait in the stream's buffer until fclose, so a full volume may show only
    // here.
    if (fclose(f) != 0)
        ADD_FAILURE() << "cannot write " << full.constData();
}

std::vector<QByteArray> FatVolume::names() const {
    std::vector<QByteArray> out;
    if (DIR* dir = opendir(pathBytes().constData())) {
        while (const dirent* e = readdir(dir))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                out.emplace_back(e->d_name);
        closedir(dir);
    }
    // readdir gives no fixed order. Sorting is by byte, so "B.txt" comes before "a.txt".
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace test
