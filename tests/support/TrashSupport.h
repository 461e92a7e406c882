#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

namespace test {

// The whole content of the file at `path`, "<missing>" when it cannot be read.
inline QByteArray readAll(const QByteArray& path) {
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(n));
    ::close(fd);
    return out;
}

// The lines "Key=value" of a .trashinfo, with its first line under "[Trash Info]".
inline std::map<QByteArray, QByteArray> readRecord(const QByteArray& path) {
    std::map<QByteArray, QByteArray> keys;
    const QList<QByteArray> lines = readAll(path).split('\n');
    if (lines.isEmpty() || lines.first() != "[Trash Info]")
        return keys;
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

// The path a .trashinfo gives, decoded to its bytes.
inline QByteArray recordedPath(const QByteArray& recordPath) {
    const auto record = readRecord(recordPath);
    const auto path = record.find("Path");
    return path == record.end() ? QByteArray("<no path>")
                                : QByteArray::fromPercentEncoding(path->second);
}

// What trash-list (Debian's trash-cli, another reader of the same Trash) shows with
// `dataHome` as XDG_DATA_HOME; nothing when it is not installed.
inline std::optional<QString> trashList(const QString& dataHome) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The line trash-list shows for a record: its date and path, bytes that are not UTF-8 shown as
// U+FFFD as QString does.
inline QString trashListLine(const QByteArray& recordPath) {
    auto record = readRecord(recordPath);
    return QString::fromLatin1(record["DeletionDate"].replace('T', ' ')) + u' ' +
           QString::fromUtf8(QByteArray::fromPercentEncoding(record["Path"])) + u'\n';
}

// A tmpfs mounted on `path` for as long as this lives.
class TmpfsMount {
public:
    TmpfsMount(const QByteArray& path, const char* options)
        : path_(path)
        , error_(::mount("tavelo-test", path.constData(), "tmpfs", 0, options) == 0 ? 0 : errno) {}
    ~TmpfsMount() {
        if (error_ == 0)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return error_ == 0; }
    const char* error() const { return std::strerror(error_); }
    bool makeReadOnly() {
        return ::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray path_;
    int error_;
};

#define REQUIRE_MOUNT(mount)                                                                       \
    if (!(mount).mounted()) {                                                                      \
        GTEST_SKIP() << "cannot mount a tmpfs here (" << (mount).error() << "); needs root";       \
    }

} // namespace test
