// A rename batch planned whole before its first rename: which items cannot get their new names,
// and the order that frees every name before it is taken. First at the level of names, then on
// real folders (ext4 or tmpfs, and a FAT volume, which ignores letter case).

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "names/FileName.h"
#include "support/FatVolume.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::FatVolume;
using test::TempFolder;
using Names = std::vector<QByteArray>;
using Why = RenamePlan::Why;

std::string_view viewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

PackedNames packed(const Names& names) {
    PackedNames out;
    for (const QByteArray& name : names)
        out.append(viewOf(name));
    return out;
}

// "from>to" for each step of the plan, a cycle's temporary name shown as "~".
Names stepsOf(const RenamePlan& plan) {
    Names out;
    for (size_t i = 0; i < plan.stepCount(); ++i) {
        const RenamePlan::Step step = plan.step(i);
        const QByteArray from = step.fromTemporaryName ? "~" : step.from.toByteArray();
        const QByteArray to = step.toTemporaryName ? "~" : step.to.toByteArray();
        out.push_back(from + '>' + to);
    }
    return out;
}

const char* whyText(Why why) {
    switch (why) {
    case Why::NameTaken:
        return "taken";
    case Why::NameShared:
        return "shared";
    case Why::NameNotAllowed:
        return "not allowed";
    case Why::ItemGone:
        return "gone";
    }
    return "?";
}

// "item: why: what is in the way" for each item that cannot get its new name.
Names blockedOf(const RenamePlan& plan) {
    Names out;
    for (size_t i = 0; i < plan.blockedCount(); ++i) {
        const RenamePlan::Blocked b = plan.blocked(i);
        QByteArray line = plan.name(b.item).toByteArray() + ": " + whyText(b.why);
        if (!b.inTheWay.isEmpty())
            line += ": " + b.inTheWay.toByteArray();
        out.push_back(line);
    }
    return out;
}

// A name's key as the folder compares names.
QByteArray keyOf(QByteArrayView name, bool ignoresLetterCase) {
    if (!ignoresLetterCase)
        return name.toByteArray();
    std::u32string buffer;
    const std::u32string_view folded = FileNames::foldedFromBytes(name, buffer);
    return QByteArray(reinterpret_cast<const char*>(folded.data()),
                      qsizetype(folded.size() * sizeof(char32_t)));
}

// Plays the plan's steps over the folder's entries as a never-replacing rename would, and says
// where a step would fail; then checks that every item ends under the name the plan promised.
testing::AssertionResult playsThrough(const RenamePlan& plan, const Names& entries,
                                      bool ignoresLetterCase) {
    std::map<QByteArray, QByteArray> byKey;
    for (const QByteArray& e : entries)
        byKey[keyOf(e, ignoresLetterCase)] = e;
    for (size_t i = 0; i < plan.stepCount(); ++i) {
        const RenamePlan::Step step = plan.step(i);
        const QByteArray from = keyOf(step.from, ignoresLetterCase);
        const QByteArray to = keyOf(step.to, ignoresLetterCase);
        if (!byKey.count(from))
            return testing::AssertionFailure() << "step " << i << ": no " << step.from.data();
        if (from != to && byKey.count(to))
            return testing::AssertionFailure()
                   << "step " << i << ": " << step.to.data() << " is taken";
        byKey.erase(from);
        byKey[to] = step.to.toByteArray();
    }
    std::vector<bool> blocked(plan.itemCount(), false);
    std::vector<bool> gone(plan.itemCount(), false);
    for (size_t i = 0; i < plan.blockedCount(); ++i) {
        blocked[plan.blocked(i).item] = true;
        gone[plan.blocked(i).item] = plan.blocked(i).why == Why::ItemGone;
    }
    for (size_t item = 0; item < plan.itemCount(); ++item) {
        if (gone[item])
            continue;
        const QByteArrayView expected = blocked[item] || plan.newName(item) == plan.name(item)
                                            ? plan.name(item)
                                            : plan.newName(item);
        const auto at = byKey.find(keyOf(expected, ignoresLetterCase));
        if (at == byKey.end() || at->second != expected)
            return testing::AssertionFailure()
                   << plan.name(item).data() << " does not end as " << expected.data();
    }
    return testing::AssertionSuccess();
}

FolderEntries entriesOf(const Names& names, bool ignoresLetterCase) {
    FolderEntries entries;
    entries.names = packed(names);
    entries.ignoresLetterCase = ignoresLetterCase;
    return entries;
}

struct PlanCase {
    const char* what;
    // Every entry of the folder, and the batch's items with their new names ("" for a name no
    // system takes).
    Names entries;
    std::vector<std::pair<QByteArray, QByteArray>> items;
    bool ignoresLetterCase;
    Names steps;
    Names blocked;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.what;
}

const PlanCase planCases[] = {
    {"CopyBesideItsOriginal",
     {"Invoice 1043 (copy).pdf", "Invoice 1043.pdf", "Invoice 1044 (copy).pdf",
      "Letter (copy).odt"},
     {{"Invoice 1043 (copy).pdf", "Invoice 1043.pdf"},
      {"Invoice 1044 (copy).pdf", "Invoice 1044.pdf"},
      {"Letter (copy).odt", "Letter.odt"}},
     false,
     {"Invoice 1044 (copy).pdf>Invoice 1044.pdf", "Letter (copy).odt>Letter.odt"},
     {"Invoice 1043 (copy).pdf: taken: Invoice 1043.pdf"}},
    // From JP? To jpg: two items would both become a.jpg; neither is chosen over the other.
    {"TwoItemsOneNewName",
     {"a.JPE", "a.JPG", "b.JPG", "c.JPG"},
     {{"a.JPE", "a.jpg"}, {"a.JPG", "a.jpg"}, {"b.JPG", "b.jpg"}, {"c.JPG", "c.jpg"}},
     false,
     {"b.JPG>b.jpg", "c.JPG>c.jpg"},
     {"a.JPE: shared: a.JPG", "a.JPG: shared: a.JPE"}},
    // Keyword 1 -> 11: v11 must make room for v1.
    {"ChainNamesFreedFirst",
     {"v1.txt", "v11.txt", "w1.txt"},
     {{"v1.txt", "v11.txt"}, {"v11.txt", "v1111.txt"}, {"w1.txt", "w11.txt"}},
     false,
     {"v11.txt>v1111.txt", "v1.txt>v11.txt", "w1.txt>w11.txt"},
     {}},
    {"ChainListedTheOtherWay",
     {"a", "b", "c"},
     {{"b", "c2"}, {"a", "b"}},
     false,
     {"b>c2", "a>b"},
     {}},
    {"ChainOfThreeListedBackwards",
     {"a", "b", "c"},
     {{"c", "d"}, {"b", "c"}, {"a", "b"}},
     false,
     {"c>d", "b>c", "a>b"},
     {}},
    {"SwapGoesThroughATemporaryName",
     {"a", "b"},
     {{"a", "b"}, {"b", "a"}},
     false,
     {"a>~", "b>a", "~>b"},
     {}},
    {"CycleOfThree",
     {"x", "y", "z", "other"},
     {{"x", "y"}, {"y", "z"}, {"z", "x"}, {"other", "other2"}},
     false,
     {"x>~", "z>x", "y>z", "~>y", "other>other2"},
     {}},
    {"NameOfAFolderOrALinkOrAHiddenFile",
     {"a.txt", "b.txt", "c.txt", "a.bak", "b.bak", ".c.bak"},
     {{"a.txt", "a.bak"}, {"b.txt", "b.bak"}, {"c.txt", ".c.bak"}},
     false,
     {},
     {"a.txt: taken: a.bak", "b.txt: taken: b.bak", "c.txt: taken: .c.bak"}},
    {"NameOfAnItemThatKeepsIt", {"a", "b"}, {{"a", "a"}, {"b", "a"}}, false, {}, {"b: taken: a"}},
    // The end of a chain stays, so the whole chain stays.
    {"ChainWhoseEndStays",
     {"a", "b", "c", "d"},
     {{"a", "b"}, {"b", "c"}, {"c", "d"}, {"e", "f"}},
     false,
     {},
     {"a: taken: b", "b: taken: c", "c: taken: d", "e: gone"}},
    {"CycleWithAMemberThatCannotMove",
     {"a", "b", "c"},
     {{"a", "b"}, {"b", "c"}, {"c", ""}},
     false,
     {},
     {"a: taken: b", "b: taken: c", "c: not allowed"}},
    {"NameSharedWithAnItemThatWouldFreeIt",
     {"a", "b", "c"},
     {{"a", "c"}, {"b", "c"}, {"c", "d"}},
     false,
     {"c>d"},
     {"a: shared: b", "b: shared: a"}},
    {"ItemsThatKeepTheirNamesAreNoSteps", {"a", "b"}, {{"a", "a"}, {"b", "b"}}, false, {}, {}},
    // FAT: b.JPE -> b.JPG meets the unlisted b.jpg, which the volume takes for the same name.
    {"OtherLettersOfAnEntryOnACaseIgnoringVolume",
     {"b.JPE", "b.jpg"},
     {{"b.JPE", "b.JPG"}},
     true,
     {},
     {"b.JPE: taken: b.jpg"}},
    {"OtherLettersOfAnEntryWhereLetterCaseCounts",
     {"b.JPE", "b.jpg"},
     {{"b.JPE", "b.JPG"}},
     false,
     {"b.JPE>b.JPG"},
     {}},
    {"OwnNameInOtherLettersOnACaseIgnoringVolume",
     {"a.JPG"},
     {{"a.JPG", "a.jpg"}},
     true,
     {"a.JPG>a.jpg"},
     {}},
    {"TwoItemsOneNameOnlyWhereLetterCaseIsIgnored",
     {"Ab.x", "aB.y"},
     {{"Ab.x", "Ab.z"}, {"aB.y", "aB.z"}},
     true,
     {},
     {"Ab.x: shared: aB.y", "aB.y: shared: Ab.x"}},
    {"TwoItemsTwoNamesWhereLetterCaseCounts",
     {"Ab.x", "aB.y"},
     {{"Ab.x", "Ab.z"}, {"aB.y", "aB.z"}},
     false,
     {"Ab.x>Ab.z", "aB.y>aB.z"},
     {}},
    // Letter case of non-ASCII letters too: Ä and ä are one name there.
    {"OtherLettersBeyondAscii",
     {"\xc3\x84rger.txt", "\xc3\xa4rger.doc"},
     {{"\xc3\xa4rger.doc", "\xc3\xa4rger.txt"}},
     true,
     {},
     {"\xc3\xa4rger.doc: taken: \xc3\x84rger.txt"}},
    // Names that are one text composed and decomposed (here "caf\u00e9" and "cafe\u0301") are
    // one name to a person, wherever letter case counts or not.
    {"DecomposedNameOfAComposedEntry",
     {"caf\xc3\xa9.txt", "cafe\xcc\x81.old"},
     {{"cafe\xcc\x81.old", "cafe\xcc\x81.txt"}},
     false,
     {},
     {"cafe\xcc\x81.old: taken: caf\xc3\xa9.txt"}},
    {"ComposedNameOfADecomposedEntryInOtherLettersOnACaseIgnoringVolume",
     {"CAFE\xcc\x81.txt", "caf\xc3\xa9.old"},
     {{"caf\xc3\xa9.old", "caf\xc3\xa9.txt"}},
     true,
     {},
     {"caf\xc3\xa9.old: taken: CAFE\xcc\x81.txt"}},
    {"TwoItemsOneTextComposedAndDecomposed",
     {"a.txt", "b.txt"},
     {{"a.txt", "caf\xc3\xa9.txt"}, {"b.txt", "cafe\xcc\x81.txt"}},
     false,
     {},
     {"a.txt: shared: b.txt", "b.txt: shared: a.txt"}},
    // Two marks on one letter in either order: dot below (class 220) goes before acute (230).
    {"CombiningMarksInTheOtherOrder",
     {"a\xcc\x81\xcc\xa3.txt", "x.txt"},
     {{"x.txt", "a\xcc\xa3\xcc\x81.txt"}},
     false,
     {},
     {"x.txt: taken: a\xcc\x81\xcc\xa3.txt"}},
    // A Hangul syllable and its three jamo.
    {"HangulSyllableAndItsJamo",
     {"\xed\x95\x9c.txt", "x.txt"},
     {{"x.txt", "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt"}},
     false,
     {},
     {"x.txt: taken: \xed\x95\x9c.txt"}},
    // The Kelvin sign decomposes to the ASCII letter K.
    {"NameThatDecomposesToAsciiOfAnAsciiEntry",
     {"K.txt", "x.txt"},
     {{"x.txt", "\xe2\x84\xaa.txt"}},
     false,
     {},
     {"x.txt: taken: K.txt"}},
    // Its own name decomposed is another name on a volume that keeps names as given, and no
    // other entry has it.
    {"OwnNameDecomposed",
     {"caf\xc3\xa9.txt"},
     {{"caf\xc3\xa9.txt", "cafe\xcc\x81.txt"}},
     false,
     {"caf\xc3\xa9.txt>cafe\xcc\x81.txt"},
     {}},
    // Bytes that are not UTF-8 are kept as they are: a name with another such byte is another.
    {"BytesThatAreNotUtf8StayApart",
     {"caf\xc3\xa9\xff.txt", "x.txt"},
     {{"x.txt", "cafe\xcc\x81\xfe.txt"}},
     false,
     {"x.txt>cafe\xcc\x81\xfe.txt"},
     {}},
};

class PlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, BlocksTheItemsInTheWayAndOrdersTheRest) {
    const PlanCase& c = GetParam();
    Names names, newNames;
    for (const auto& [name, newName] : c.items) {
        names.push_back(name);
        newNames.push_back(newName);
    }
    RenamePlan plan;
    plan.make(packed(names), packed(newNames), entriesOf(c.entries, c.ignoresLetterCase));
    EXPECT_EQ(stepsOf(plan), c.steps);
    EXPECT_EQ(blockedOf(plan), c.blocked);
    EXPECT_TRUE(playsThrough(plan, c.entries, c.ignoresLetterCase));
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanTable, testing::ValuesIn(planCases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.what);
                         });

// f1 -> f2, f2 -> f3, ... f(n) -> f(n + 1): one chain of every item, the last first; closed into
// a cycle by f(n + 1) -> f1.
TEST(PlanShape, LongShiftByOneChainAndCycle) {
    constexpr int n = 20000;
    for (const bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "cycle" : "chain");
        Names entries, names, newNames;
        for (int i = 1; i <= n; ++i) {
            entries.push_back("f" + QByteArray::number(i));
            names.push_back(entries.back());
            newNames.push_back("f" + QByteArray::number(i + 1));
        }
        if (cycle)
            newNames.back() = "f1";
        RenamePlan plan;
        plan.make(packed(names), packed(newNames), entriesOf(entries, false));
        EXPECT_EQ(plan.blockedCount(), 0u);
        EXPECT_EQ(plan.renamedCount(), size_t(n));
        ASSERT_EQ(plan.stepCount(), size_t(cycle ? n + 1 : n));
        const Names steps = stepsOf(plan);
        const auto shown = [&](size_t i) { return steps[i]; };
        if (cycle) {
            EXPECT_EQ(shown(0), "f1>~");
            EXPECT_EQ(shown(1), "f" + QByteArray::number(n) + ">f1");
            EXPECT_EQ(shown(size_t(n)), "~>f2");
        } else {
            EXPECT_EQ(shown(0), "f" + QByteArray::number(n) + ">f" + QByteArray::number(n + 1));
            EXPECT_EQ(shown(size_t(n - 1)), "f1>f2");
        }
        EXPECT_TRUE(playsThrough(plan, entries, false));
    }
}

// The folder's reading gives its entries in an order of its own (here every third name, then
// the others). Steps that free no name another takes go in that order once there are enough of
// them; below that, or with one chain among them, or one step to another entry's name, in the
// batch's order.
struct RunOrderCase {
    const char* what;
    size_t items;
    // Whether the last item takes the name the first gives up: the first then goes first.
    bool chain;
    bool folderOrder;
};

void PrintTo(const RunOrderCase& c, std::ostream* os) {
    *os << c.what;
}

const RunOrderCase runOrderCases[] = {
    {"ManyIndependentStepsGoInTheFoldersOrder", RenamePlan::FolderOrderFrom, false, true},
    {"FewerStepsKeepTheBatchsOrder", RenamePlan::FolderOrderFrom - 1, false, false},
    {"OneChainKeepsTheBatchsOrder", RenamePlan::FolderOrderFrom + 1, true, false},
};

class RunOrderTable : public testing::TestWithParam<RunOrderCase> {};

TEST_P(RunOrderTable, StepsInTheFoldersOrderOnlyWhenNoneDependsOnAnother) {
    const RunOrderCase& c = GetParam();
    Names names, newNames, entries;
    for (size_t i = 0; i < c.items; ++i) {
        names.push_back("f" + QByteArray::number(qulonglong(i)) + ".txt");
        newNames.push_back("f" + QByteArray::number(qulonglong(i)) + ".bak");
    }
    if (c.chain)
        newNames.back() = names.front();
    for (const size_t start : {0, 1, 2})
        for (size_t i = start; i < c.items; i += 3)
            entries.push_back(names[i]);
    RenamePlan plan;
    plan.make(packed(names), packed(newNames), entriesOf(entries, false));
    ASSERT_EQ(plan.blockedCount(), 0u);
    ASSERT_EQ(plan.stepCount(), c.items);
    Names from;
    for (size_t i = 0; i < plan.stepCount(); ++i)
        from.push_back(plan.step(i).from.toByteArray());
    EXPECT_EQ(from, c.folderOrder ? entries : names);
    EXPECT_TRUE(playsThrough(plan, entries, false));
}

INSTANTIATE_TEST_SUITE_P(RunOrders, RunOrderTable, testing::ValuesIn(runOrderCases),
                         [](const testing::TestParamInfo<RunOrderCase>& info) {
                             return std::string(info.param.what);
                         });

// The temporary name of a cycle is one no entry and no new name has.
TEST(PlanShape, TemporaryNameIsFresh) {
    RenamePlan plan;
    plan.make(packed({"a", "b"}), packed({"b", "a"}), entriesOf({"a", "b"}, false));
    ASSERT_EQ(plan.stepCount(), 3u);
    const QByteArray temporary = plan.step(0).to.toByteArray();
    // The same name is then taken by an entry: the plan finds another.
    RenamePlan again;
    again.make(packed({"a", "b"}), packed({"b", "a"}), entriesOf({"a", "b", temporary}, false));
    ASSERT_EQ(again.stepCount(), 3u);
    EXPECT_NE(again.step(0).to.toByteArray(), temporary);
    EXPECT_TRUE(playsThrough(again, {"a", "b", temporary}, false));
}

// The entries of a real folder: one reading gives folders, links and hidden entries too, and
// the folder answers whether it ignores letter case.
TEST(FolderEntriesTest, ReadsEveryEntryOfARealFolder) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file(".hidden");
    folder.folder("sub.bak");
    ASSERT_EQ(::symlink("a.txt", (folder.pathBytes() + "/link.bak").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder.pathBytes() + "/dangling.bak").constData()), 0);
    const std::shared_ptr<HeldFolder> held = test::hold(folder);
    ASSERT_TRUE(held);
    FolderEntries entries;
    ASSERT_EQ(entries.read(*held), 0);
    Names names;
    for (size_t i = 0; i < entries.names.size(); ++i)
        names.push_back(entries.names.at(i).toByteArray());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{".hidden", "a.txt", "dangling.bak", "link.bak", "sub.bak"}));
    EXPECT_FALSE(entries.ignoresLetterCase);
}

// Plans the rename of `items` by `rule` in the folder at `path` as the batch would, then makes
// its steps with the held folder's own never-replacing rename.
struct RealPlan {
    std::shared_ptr<HeldFolder> held;
    FolderEntries entries;
    RenamePlan plan;

    RealPlan(const QByteArray& path, const Names& items,
             const std::function<QString(const QString&)>& rule) {
        PosixFileSystem fs;
        int error = 0;
        held = fs.holdFolder(path, error);
        if (!held) {
            ADD_FAILURE() << std::strerror(error);
            return;
        }
        EXPECT_EQ(entries.read(*held), 0);
        PackedNames names, newNames;
        for (const QByteArray& item : items) {
            const QString name = FileNames::fromBytes(item);
            names.append(viewOf(item));
            newNames.append(viewOf(allowedNewName(name, rule(name))));
        }
        plan.make(std::move(names), std::move(newNames), entries);
    }
    // Makes every step; the errno of the first that fails.
    int run() {
        for (size_t i = 0; i < plan.stepCount(); ++i) {
            const RenamePlan::Step step = plan.step(i);
            if (const int error = held->rename(step.from.toByteArray(), step.to.toByteArray()))
                return error;
        }
        return 0;
    }
};

// The three examples and a swap by the keyword rule, on a real folder: the plan's
// blocks are what the renames would meet, and its order gets every other item its name.
struct FolderCase {
    const char* what;
    Names files;
    Names folders;
    Names items;
    bool keyword;
    const char* from;
    const char* to;
    Names blocked;
    Names after;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.what;
}

const FolderCase folderCases[] = {
    {"CopyKeyword",
     {"Invoice 1043 (copy).pdf", "Invoice 1043.pdf", "Invoice 1044 (copy).pdf", "Notes.txt"},
     {},
     {"Invoice 1043 (copy).pdf", "Invoice 1044 (copy).pdf"},
     true,
     " (copy)",
     "",
     {"Invoice 1043 (copy).pdf: taken: Invoice 1043.pdf"},
     {"Invoice 1043 (copy).pdf", "Invoice 1043.pdf", "Invoice 1044.pdf", "Notes.txt"}},
    {"WildcardExtensionWhereLetterCaseCounts",
     {"a.JPE", "a.JPG", "b.JPG", "c.JPG"},
     {},
     {"a.JPE", "a.JPG", "b.JPG", "c.JPG"},
     false,
     "JP?",
     "jpg",
     {"a.JPE: shared: a.JPG", "a.JPG: shared: a.JPE"},
     {"a.JPE", "a.JPG", "b.jpg", "c.jpg"}},
    {"KeywordChain",
     {"v1.txt", "v11.txt", "w1.txt"},
     {},
     {"v1.txt", "v11.txt", "w1.txt"},
     true,
     "1",
     "11",
     {},
     {"v11.txt", "v1111.txt", "w11.txt"}},
    {"ExtensionOntoAFolder",
     {"a.txt", "b.txt"},
     {"a.bak"},
     {"a.txt", "b.txt"},
     false,
     "txt",
     "bak",
     {"a.txt: taken: a.bak"},
     {"a.bak", "a.txt", "b.bak"}},
};

class FolderTable : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderTable, PlanOnARealFolderRunsThrough) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    for (const QByteArray& name : c.files)
        folder.file(name, name + " content");
    for (const QByteArray& name : c.folders)
        folder.folder(name);
    const QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
    std::function<QString(const QString&)> rule;
    if (c.keyword)
        rule = RenameRules::KeywordRule(from, to);
    else
        rule = RenameRules::ExtensionRule(from, to);
    RealPlan real(folder.pathBytes(), c.items, rule);
    ASSERT_TRUE(real.held);
    EXPECT_EQ(blockedOf(real.plan), c.blocked);
    EXPECT_EQ(real.run(), 0);
    EXPECT_EQ(folder.names(), c.after);
    // No file was replaced: every content is still there, under one name or another.
    Names contents, expected;
    for (const QByteArray& name : c.files)
        expected.push_back(name + " content");
    for (const QByteArray& name : folder.names()) {
        if (std::find(c.folders.begin(), c.folders.end(), name) == c.folders.end())
            contents.push_back(folder.content(name));
    }
    std::sort(contents.begin(), contents.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderTable, testing::ValuesIn(folderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             return std::string(info.param.what);
                         });

// A swap on a real folder (no single keyword makes one, so the new names are given): both files
// end under each other's names, with their contents, and no temporary name is left.
TEST(RealFolderPlan, SwapOnARealFolder) {
    TempFolder folder;
    folder.file("a", "was a");
    folder.file("b", "was b");
    RealPlan real(folder.pathBytes(), {"a", "b"}, [](const QString& name) {
        return name == u"a" ? QStringLiteral("b") : QStringLiteral("a");
    });
    ASSERT_TRUE(real.held);
    ASSERT_EQ(real.plan.stepCount(), 3u);
    EXPECT_EQ(real.run(), 0);
    EXPECT_EQ(folder.names(), (Names{"a", "b"}));
    EXPECT_EQ(folder.content("b"), "was a");
    EXPECT_EQ(folder.content("a"), "was b");
}

// Records every rename a batch makes, as the window's report does.
class Recording : public BatchReport {
public:
    explicit Recording(UndoRecord& record)
        : record_(record) {}
    void item(const ItemEvent& event) override {
        record_.note(event);
        if (event.step == ItemEvent::Failed)
            failed.push_back(event.name.toByteArray());
    }
    void ended(const BatchEnd& end) override { outcome = end.outcome; }
    std::vector<QByteArray> failed;
    BatchEnd::Outcome outcome = BatchEnd::NothingToDo;

private:
    UndoRecord& record_;
};

// A chain and a cycle made by the batch runner, recorded rename by rename in the order made
// (the cycle's temporary name included), and taken back by the undo, last first: every file is
// back under its name with its content, and no temporary name is left.
TEST(RealFolderPlan, PlannedRenamesAndTheirUndo) {
    TempFolder folder;
    for (const char* name : {"a", "b", "v1", "v11"})
        folder.file(name, QByteArray("was ") + name);
    const test::Snapshot before = folder.snapshot();
    RealPlan real(folder.pathBytes(), {"a", "b", "v1", "v11"}, [](const QString& name) {
        if (name == u"a" || name == u"b")
            return name == u"a" ? QStringLiteral("b") : QStringLiteral("a");
        return name + u'1';
    });
    ASSERT_TRUE(real.held);
    UndoRecord record;
    record.start(real.held);
    record.takeInodes([&real](qsizetype index) -> std::uint64_t {
        return real.plan.inodeOf(real.plan.step(size_t(index)).item);
    });
    Recording report(record);
    runPlan(real.plan, *real.held, report);
    record.endOperation();
    EXPECT_EQ(report.outcome, BatchEnd::Completed);
    EXPECT_EQ(
        folder.snapshot(),
        (test::Snapshot{{"a", "was b"}, {"b", "was a"}, {"v11", "was v1"}, {"v111", "was v11"}}));
    ASSERT_EQ(record.size(), 5u);
    EXPECT_EQ(record.newName(0), record.name(2)) << "a goes to the temporary name and back";
    EXPECT_EQ(record.name(1), "b");

    TempFolder trashHome;
    FreedesktopTrash trash(trashHome.pathBytes() + "/Trash", ::geteuid());
    UndoRecord taken = std::move(record);
    Recording undo(taken);
    runUndo(taken, trash, undo);
    EXPECT_EQ(undo.outcome, BatchEnd::Completed);
    EXPECT_EQ(undo.failed, std::vector<QByteArray>{});
    EXPECT_EQ(folder.snapshot(), before);
}

// On FAT, b.JPE -> b.JPG beside the unlisted b.jpg is a clash (one name there), and on ext4 it
// is not; a.JPG -> a.jpg alone is no clash on either.
TEST(RealFolderPlan, LetterCaseOnFatAndWhereLetterCaseCounts) {
    FatVolume fat;
    REQUIRE_FAT_VOLUME(fat);
    TempFolder plain;
    for (const bool onFat : {true, false}) {
        SCOPED_TRACE(onFat ? "FAT" : "letter case counts");
        const auto make = [&](const QByteArray& name) {
            onFat ? fat.file(name, name) : void(plain.file(name, name));
        };
        const QByteArray path = onFat ? fat.pathBytes() : plain.pathBytes();
        make("b.JPE");
        make("b.jpg");
        const RenameRules::ExtensionRule rule(QStringLiteral("JPE"), QStringLiteral("JPG"));
        RealPlan clash(path, {"b.JPE"}, rule);
        ASSERT_TRUE(clash.held);
        EXPECT_EQ(clash.entries.ignoresLetterCase, onFat);
        EXPECT_EQ(blockedOf(clash.plan), onFat ? Names{"b.JPE: taken: b.jpg"} : Names{});
        EXPECT_EQ(clash.run(), 0);

        make("a.JPG");
        RealPlan alone(path, {"a.JPG"},
                       RenameRules::ExtensionRule(QStringLiteral("JPG"), QStringLiteral("jpg")));
        ASSERT_TRUE(alone.held);
        EXPECT_EQ(blockedOf(alone.plan), Names{});
        EXPECT_EQ(alone.run(), 0);
        // The file in the way keeps its name and content; the clashing one stays where it was.
        EXPECT_EQ(onFat ? fat.names() : plain.names(),
                  onFat ? (Names{"a.jpg", "b.JPE", "b.jpg"}) : (Names{"a.jpg", "b.JPG", "b.jpg"}));
    }
}

} // namespace
