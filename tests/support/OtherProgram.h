#pragma once

// Another program at work on a folder while Tavelo holds it.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace test {

// Runs `script` in sh, another program than this one, with `arguments` as $1, $2...; its exit
// status, -1 when it did not end normally.
inline int runElsewhere(const char* script, const QStringList& arguments) {
    QProcess sh;
    sh.setProcessChannelMode(QProcess::ForwardedChannels);
    sh.start(QStringLiteral("sh"),
             QStringList{QStringLiteral("-c"), QString::fromUtf8(script), QStringLiteral("sh")} +
                 arguments);
    if (!sh.waitForFinished(60000) || sh.exitStatus() != QProcess::NormalExit)
        return -1;
    return sh.exitCode();
}

// Another program moves the renamed file aside and writes a new one under its new name.
constexpr char MoveAsideAndWriteAnother[] =
    R"sh(mv "$1/$2" "$1/aside" && printf stranger >"$1/$2")sh";

} // namespace test
