// The command line: `tavelo [FOLDER]`, --help and --version.

#include "window/CommandLine.h"
#include "names/FileName.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::TempFolder;
using Kind = CommandLine::Request::Kind;

// Runs each row through parse() and compares the kind, the unknown-option flag, and then either
// the folder or the text, depending on the row's kind.
TEST(CommandLine, TableOfCases) {
    TempFolder here;
    here.folder("Pictures");
    // The lone byte 0xE9 is not valid UTF-8, so this folder is found only if its name survives the
    // trip through QString unchanged.
    here.folder("caf\xe9");
    here.file("notes.txt", "n");
    const QByteArray root = here.pathBytes();
    struct Case {
        const char* name;
        std::vector<QByteArray> arguments;
        Kind kind;
        // The folder for Start; a piece of the text for Print and Refuse.
        QByteArray expected;
        // Defaulted so that only the row expecting true has to spell it out.
        bool unknownOption = false;
    };
    // Some rows set two rules against each other: "--help with a folder" names a missing folder,
    // so help must win over the refusal, and "two folders" repeats one that exists, so only the
    // count can be at fault.
    const std::vector<Case> cases = {
        {"nothing", {}, Kind::Start, {}},
        {"absolute folder", {root + "/Pictures"}, Kind::Start, root + "/Pictures"},
        {"relative folder", {"Pictures"}, Kind::Start, root + "/Pictures"},
        {"trailing slashes", {"Pictures//"}, Kind::Start, root + "/Pictures"},
        {"not UTF-8", {"caf\xe9"}, Kind::Start, root + "/caf\xe9"},
        {"the root", {"/"}, Kind::Start, "/"},
        {"a file", {"notes.txt"}, Kind::Refuse, "notes.txt: not a folder"},
        {"missing", {"gone"}, Kind::Refuse, "gone: No such file or directory"},
        {"empty", {""}, Kind::Refuse, "empty"},
        {"two folders", {"Pictures", "Pictures"}, Kind::Refuse, "one folder at most"},
        {"--help", {"--help"}, Kind::Print, "Usage: tavelo [options] [FOLDER]\n"},
        {"-h", {"-h"}, Kind::Print, "--version"},
        {"--help with a folder", {"gone", "--help"}, Kind::Print, "FOLDER"},
        {"--help on a start without FOLDER",
         {"--help"},
         Kind::Print,
         "Without FOLDER, Tavelo shows the folder it showed when it last ended"},
        {"--version", {"--version"}, Kind::Print, "Tavelo " TAVELO_VERSION_FOR_TESTS "\n"},
        {"unknown option", {"--bogus"}, Kind::Refuse, "Unknown option 'bogus'", true},
        {"after --, a folder", {"--", "Pictures"}, Kind::Start, root + "/Pictures"},
    };
    for (const Case& c : cases) {
        QStringList arguments{QStringLiteral("tavelo")};
        for (const QByteArray& argument : c.arguments)
            arguments.append(FileNames::fromBytes(argument));
        // Relative arguments resolve against `root`, so "Pictures" gives root + "/Pictures"
        // without the test changing its working directory.
        const CommandLine::Request request = CommandLine::parse(arguments, root);
        EXPECT_EQ(int(request.kind), int(c.kind)) << c.name << ": " << request.text.toStdString();
        EXPECT_EQ(request.unknownOption, c.unknownOption) << c.name;
        if (c.kind == Kind::Start) {
            EXPECT_EQ(request.folder, c.expected) << c.name;
        } else {
            EXPECT_TRUE(request.folder.isEmpty()) << c.name;
            // The help wraps its lines: a piece of it may be found across a line break.
            const QString expected = QString::fromUtf8(c.expected);
            // Both forms are needed: simplified() turns line breaks into spaces and trims the end,
            // so an expected text ending in "\n" can match only the raw text.
            EXPECT_TRUE(request.text.contains(expected) ||
                        request.text.simplified().contains(expected))
                << c.name << ": " << request.text.toStdString();
            // A refusal is one line, naming the program.
            if (c.kind == Kind::Refuse) {
                EXPECT_TRUE(request.text.startsWith(QStringLiteral("tavelo: "))) << c.name;
                EXPECT_FALSE(request.text.contains(u'\n')) << c.name;
            }
        }
    }
}

TEST(CommandLine, ArgumentsKeepTheirBytes) {
    char program[] = "tavelo";
    // 0xFF never occurs in UTF-8, so decoding this as UTF-8 would lose the bytes.
    char folder[] = "/tmp/caf\xe9\xff";
    // Ends with a null pointer as main's argv does; the count of 2 leaves it out.
    char* argv[] = {program, folder, nullptr};
    const QStringList arguments = CommandLine::arguments(2, argv);
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(FileNames::toBytes(arguments[1]), QByteArray(folder));
}

} // namespace
