/*
 * Turns the program's arguments into one request: start, perhaps with a folder, print a text, or
 * refuse with a one-line reason. parse() settles bad options first, then help, then version, and
 * looks at the folder last, so `--help` works even beside a folder that does not exist. The folder
 * goes from lossless text back to bytes, is made absolute and is opened once as a test. Nothing is
 * printed or ended here; the caller acts on the returned kind.
 */
#include "window/CommandLine.h"

#include "files/FileSystem.h"
#include "names/FileName.h"

#include <QCommandLineParser>
#include <cerrno>
#include <cstring>

namespace CommandLine {

namespace {

constexpr char ProgramName[] = "tavelo";

Request refuse(const QString& why) {
    return {
        Request::Kind::Refuse, {}, QString::fromLatin1(ProgramName) + QStringLiteral(": ") + why};
}

} // namespace

Request parse(const QStringList& arguments, const QByteArray& workingFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renames and deletes many files of one folder at once."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The folder to show. Without FOLDER, Tavelo shows "
                                                "the folder it showed when it last ended (the "
                                                "current folder at its first start). With Tavelo "
                                                "already running, its window shows FOLDER, or "
                                                "comes to the front without one."),
                                 QStringLiteral("[FOLDER]"));
    // parse() only reports an error, where process() would print it and end the program itself.
    if (!parser.parse(arguments)) {
        Request refused = refuse(parser.errorText());
        refused.unknownOption = !parser.unknownOptionNames().isEmpty();
        return refused;
    }
    if (parser.isSet(help)) {
        // The parser names the program "<executable_name>" when no application object exists
        // yet, and none does: help must work without a display.
        QString text = parser.helpText();
        const qsizetype endOfUsage = text.indexOf(u'\n');
        text.replace(
            0, endOfUsage,
            QStringLiteral("Usage: %1 [options] [FOLDER]").arg(QLatin1String(ProgramName)));
        return {Request::Kind::Print, {}, text};
    }
    if (parser.isSet(version))
        return {Request::Kind::Print, {}, QStringLiteral("Tavelo " TAVELO_VERSION "\n")};
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return refuse(QStringLiteral("one folder at most, %1 were given").arg(folders.size()));
    // The default request: Start with an empty folder.
    if (folders.isEmpty())
        return {};
    QByteArray folder = FileNames::toBytes(folders.front());
    // An argument of "" still counts as one folder; joined below, it would become the working
    // folder itself.
    if (folder.isEmpty())
        return refuse(QStringLiteral("the folder's name is empty"));
    // With the working folder "/home/a", "pics/" becomes "/home/a/pics/", and the loop below
    // leaves "/home/a/pics". The root alone keeps its slash.
    if (!folder.startsWith('/'))
        folder = (workingFolder.endsWith('/') ? workingFolder : workingFolder + '/') + folder;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    // Zero means the folder opened; any other value is an errno code. The message shows the folder
    // as it was typed, not the absolute path.
    if (const int error = PosixFileSystem().openFolder(folder))
        return refuse(FileNames::shown(folders.front()) + QStringLiteral(": ") +
                      (error == ENOTDIR ? QStringLiteral("not a folder")
                                        : QString::fromLocal8Bit(std::strerror(error))));
    return {Request::Kind::Start, folder, {}};
}

QStringList arguments(int argc, char** argv) {
    QStringList list;
    list.reserve(argc);
    for (int i = 0; i < argc; ++i)
        list.append(FileNames::fromBytes(QByteArrayView(argv[i])));
    return list;
}

} // namespace CommandLine
