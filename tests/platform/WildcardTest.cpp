/*
 * Feeds pairs of pattern and name from one table to matchesWildcard and compares each answer with
 * the expected one. Both strings are UTF-8 literals decoded before the call, so the accented rows
 * compare characters, not bytes.
 */
#include "platform/Wildcard.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* pattern;
    const char* name;
    bool matches;
};

// The rows pin down that letter case is ignored, a semicolon separates alternatives, square
// brackets stand for themselves, and "*." takes only names without a dot.
const Case cases[] = {
    {"*.txt", "notes.txt", true},
    {"*.txt", "NOTES.TXT", true},
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", "txt", false},
    {"*.", "README", true},
    {"*.", "notes.txt", false},
    {"*.*", "README", true},
    {"*.*", "a.b.c", true},
    {"*abc*", "xxABCyy", true},
    {"*abc*", "ab_c", false},
    {"**", "anything", true},
    {"?.txt", "a.txt", true},
    {"?.txt", "ab.txt", false},
    {"?", "é", true},
    {"file[1].txt", "file[1].txt", true},
    {"file[1].txt", "file1.txt", false},
    {"*.jpg;*.png", "x.PNG", true},
    {"*.jpg;*.png", "x.gif", false},
    {"*Straße*", "STRASSE", false},
    {"*ÉTÉ*", "un été", true},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
    {"*.prn", ".hidden.prn", true}, // hiding dot-files is the list's job, not the matcher's
};

TEST(WildcardMatching, FollowsTheFileListRules) {
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
                  c.matches)
            << c.pattern << " vs " << c.name;
}

} // namespace
