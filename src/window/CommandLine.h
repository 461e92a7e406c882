#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the command line `tavelo [FOLDER]` asks for. Arguments are lossless texts (see
// FileNames::fromBytes), so that a folder whose name is not UTF-8 keeps its bytes.
namespace CommandLine {

struct Request {
    enum class Kind {
        // Start, or hand `folder` to the instance that runs.
        Start,
        // Print `text` on standard output and end with status 0: --help, --version.
        Print,
        // Print `text` (one line) on standard error and end with status 2.
        Refuse,
    };
    Kind kind = Kind::Start;
    // The folder to show, an absolute path; empty when none was given.
    QByteArray folder;
    QString text;
    // Refused for an option it does not know, which may be one of Qt's own (-platform, -style):
    // the command line is read again once Qt has taken those out.
    bool unknownOption = false;
};

// The exit status of a refused command line.
constexpr int UsageError = 2;

// Reads `arguments` (the program's name first); a relative FOLDER is taken from
// `workingFolder`. A FOLDER that is no folder that can be opened is refused.
Request parse(const QStringList& arguments, const QByteArray& workingFolder);

// The arguments of main() as lossless texts.
QStringList arguments(int argc, char** argv);

} // namespace CommandLine
