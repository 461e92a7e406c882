// The one loop behind the three batches, watched through a recording report.

#include "batch/BatchRunner.h"
#include "batch/BatchPlan.h"
#include "batch/RenameRules.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "names/FileName.h"
#include "names/Wildcard.h"
#include "support/Processors.h"
#include "support/TestSupport.h"
#include "window/BatchWords.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <unistd.h>
#include <variant>

namespace {

using test::TempFolder;

// Every status text and progress value, in the order the batch reported them.
// With a `record`, every item done goes into it, as the window records it.
class RecordingReport : public BatchWords {
public:
    using Event = std::variant<QString, float>;
    // Without a record nothing is noted. The separate undo reports rely on this default, so that
    // the undo's own events do not go into the record it is working through.
    explicit RecordingReport(UndoRecord* record = nullptr)
        : record_(record) {}
    void item(const ItemEvent& event) override {
        // Noted before the base class handles the event: if the record cannot grow and throws, the
        // base class does not see the event as done.
        if (record_)
            record_->note(event);
        BatchWords::item(event);
    }
    // The status text as the status line puts it together, the name as text.
    void status(const StatusText& text) override {
        events.emplace_back(text.head.toString() + FileNames::fromBytes(text.name) +
                            text.tail.toString());
    }
    // Texts and values go into the same vector, so a test can compare how the two interleave as
    // well as each kind by itself.
    void progress(float value) override { events.emplace_back(value); }
    // Takes the names as byte arrays of its own, so that a failure can still be read after the
    // batch has ended. The action is kept as its words, which the tests compare as text.
    void failure(const ItemEvent& event, const QString& text) override {
        failures.push_back({actionWords(event.action), event.name.toByteArray(),
                            event.newName.toByteArray(), event.error, text});
    }

    struct Failure {
        QString done;
        QByteArray name;
        QByteArray newName;
        int error;
        QString text;
    };
    // In the order reported. A batch stops at its first failure and leaves at most one here, while
    // an undo goes on and can leave several.
    std::vector<Failure> failures;

    // Only the status texts, still in the order reported. Tests index this from the end: the last
    // text is the outcome, the one before it belongs to the last item tried.
    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const Event& e : events)
            if (const auto* t = std::get_if<QString>(&e))
                out.push_back(*t);
        return out;
    }
    // Only the progress values, in the order reported. There is one at the start and one after
    // each item done, and a 100 only when the batch gets to its end.
    std::vector<float> values() const {
        std::vector<float> out;
        for (const Event& e : events)
            if (const auto* v = std::get_if<float>(&e))
                out.push_back(*v);
        return out;
    }
    std::vector<Event> events;

private:
    // Not owned, may be null, and must outlive the report.
    UndoRecord* record_;
};

// A folder with the given files, listed through `pattern` as File1 lists it.
class Batch : public testing::Test {
protected:
    // Makes the files, and takes those `pattern` matches, in the order given, as the batch's
    // items.
    void list(std::initializer_list<const char*> names, const QString& pattern) {
        const WildcardPattern matcher(pattern);
        for (const char* n : names) {
            // Each file holds its own first name, so a later look at the content tells which file
            // ended up under a name. Files the pattern does not match are made too, but never
            // become items, which lets a test see that they are left alone.
            folder.file(n, QByteArray(n) + " content");
            if (matcher.matches(FileNames::fromBytes(n)))
                items.emplace_back(n);
        }
    }
    // Runs one operation over the items and leaves the outcome in the report, the record and the
    // folder. The assertion inside ends only this function, not the test that called it, so the
    // checks after a failed hold still run.
    void run(const BatchOperation& operation) {
        int error = 0;
        const std::shared_ptr<HeldFolder> held = fs.holdFolder(folder.pathBytes(), error);
        ASSERT_TRUE(held) << std::strerror(error);
        // Must come before the batch: the report notes each item into this record while the batch
        // runs, and the undo later works through the folder given here.
        record.start(held);
        // Filled new names mean a rename. They are filled by extension(), which has finished by
        // the time this body runs, because it is called to make the argument.
        runBatch(newNames.empty() ? itemsOf(items) : itemsOf(items, newNames), *held, operation,
                 report);
    }
    // Hands out views into the caller's vector, held by reference. The vector must outlive the
    // batch and must not change while it runs.
    static BatchItems itemsOf(const std::vector<QByteArray>& names) {
        return {qsizetype(names.size()),
                [&names](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    }
    // The names with the new names `rule` gives them (empty where the name is not allowed), as
    // a plan lays them out, but unchecked: the batch itself meets whatever is in the way.
    static BatchItems itemsOf(const std::vector<QByteArray>& names,
                              std::vector<QByteArray>& newNames) {
        BatchItems batchItems = itemsOf(names);
        // Index i here belongs to index i of the names, so both vectors need the same length and
        // order. The new names are held by reference too, and so have to stay alive as long as the
        // items are used.
        batchItems.newNameAt = [&newNames](qsizetype i) {
            return QByteArrayView(newNames[size_t(i)]);
        };
        return batchItems;
    }
    // Takes a rule as any callable from text to text, so that extension and keyword rules share
    // this path. The result has one entry per name, in the same order, which is what itemsOf()
    // needs.
    template <typename Rule>
    static std::vector<QByteArray> newNamesOf(const std::vector<QByteArray>& names,
                                              const Rule& rule) {
        std::vector<QByteArray> out;
        for (const QByteArray& name : names) {
            const QString text = FileNames::fromBytes(name);
            // The old text goes in beside the proposed one because the check depends on both: a
            // control character the name already held may stay, one it gains may not.
            out.push_back(allowedNewName(text, rule(text)));
        }
        return out;
    }
    // Besides making the operation, this fills the fixture's new names from the items listed so
    // far. Call it after list(); items added later would have no new name.
    BatchOperation extension(const QString& from, const QString& to) {
        newNames = newNamesOf(items, RenameRules::ExtensionRule(from, to));
        return renameOperation();
    }
    // Leaves the new names empty, which makes run() hand over the items without any.
    BatchOperation toTrash() { return deleteOperation(trash); }
    // The record as "old name -> new name" or "name" lines, in record order.
    std::vector<QByteArray> recorded() const {
        std::vector<QByteArray> out;
        // Whether the record holds renames is asked of the record as a whole, since one batch does
        // one kind of work. For a trashed item there is no new name to show.
        for (size_t i = 0; i < record.size(); ++i)
            out.push_back(record.holdsRenames() ? record.name(i).toByteArray() + " -> " +
                                                      record.newName(i).toByteArray()
                                                : record.name(i).toByteArray());
        return out;
    }
    // The Trash keeps the files themselves in "files" and a description of each in "info"; this
    // looks at the first only.
    std::vector<QByteArray> inTrash() const {
        return test::entriesOf(data.pathBytes() + "/Trash/files");
    }

    TempFolder folder;
    // Stands in for the user's data folder, so the tests never touch the real Trash. It has to be
    // declared before the trash, whose path is built from it.
    TempFolder data;
    FreedesktopTrash trash{data.pathBytes() + "/Trash", geteuid()};
    UndoRecord record;
    PosixFileSystem fs;
    std::vector<QByteArray> items;
    std::vector<QByteArray> newNames;
    // Declared after the record it points to, so it is built later and destroyed earlier.
    RecordingReport report{&record};
};

TEST_F(Batch, RenameReportsEveryFileAndTheProgressInQuarters) {
    list({"a.txt", "b.txt", "c.txt", "d.txt", "keep.doc"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    using E = RecordingReport::Event;
    // The value after an item is its index over the count, not the number done over the count.
    // With four items that gives 0 for a, 25 for b, 50 for c and 75 for d, after an opening 0; the
    // 100 comes only after the completed text. Hence the two zeros.
    const std::vector<E> expected = {E(0.0f),
                                     E(QStringLiteral("Status: Renaming a.txt")),
                                     E(QStringLiteral("Status: Renamed to a.bak")),
                                     E(0.0f),
                                     E(QStringLiteral("Status: Renaming b.txt")),
                                     E(QStringLiteral("Status: Renamed to b.bak")),
                                     E(25.0f),
                                     E(QStringLiteral("Status: Renaming c.txt")),
                                     E(QStringLiteral("Status: Renamed to c.bak")),
                                     E(50.0f),
                                     E(QStringLiteral("Status: Renaming d.txt")),
                                     E(QStringLiteral("Status: Renamed to d.bak")),
                                     E(75.0f),
                                     E(QStringLiteral("Status: Completed")),
                                     E(100.0f)};
    EXPECT_EQ(report.events, expected);
    EXPECT_EQ(folder.names(),
              (std::vector<QByteArray>{"a.bak", "b.bak", "c.bak", "d.bak", "keep.doc"}));
    // The old name inside shows that the file itself was moved to the new name, and that no two
    // were mixed up.
    EXPECT_EQ(folder.content("c.bak"), "c.txt content");
    EXPECT_EQ(recorded(), (std::vector<QByteArray>{"a.txt -> a.bak", "b.txt -> b.bak",
                                                   "c.txt -> c.bak", "d.txt -> d.bak"}));
}

TEST_F(Batch, OneFileGoesFromZeroStraightToOneHundred) {
    list({"only.txt"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    // The opening 0, then 0 / 1 for the only item, then the closing 100.
    EXPECT_EQ(report.values(), (std::vector<float>{0, 0, 100}));
    EXPECT_EQ(report.texts().back(), "Status: Completed");
}

TEST_F(Batch, EmptyListCompletesAtOnceWithoutTouchingAnything) {
    // The one file does not match, so the batch gets no items while the folder still holds
    // something that could be harmed.
    list({"a.doc"}, QStringLiteral("*.txt"));
    const auto before = folder.snapshot();
    run(toTrash());
    using E = RecordingReport::Event;
    // Even with nothing to do the opening and closing reports are made, with no item text between
    // them. An undo of an empty record differs: it reports nothing at all.
    EXPECT_EQ(report.events,
              (std::vector<E>{E(0.0f), E(QStringLiteral("Status: Completed")), E(100.0f)}));
    EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(Batch, DeleteReportsEveryFile) {
    list({"a.tmp", "b.tmp", "c.doc"}, QStringLiteral("*.tmp"));
    run(toTrash());
    EXPECT_EQ(report.texts(),
              (std::vector<QString>{"Status: Deleting a.tmp", "Status: a.tmp Deleted",
                                    "Status: Deleting b.tmp", "Status: b.tmp Deleted",
                                    "Status: Completed"}));
    // Two items: the opening 0, then 0 / 2 and 1 / 2 as percentages, then the closing 100.
    EXPECT_EQ(report.values(), (std::vector<float>{0, 0, 50, 100}));
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"c.doc"});
    // Into the Trash, not deleted for good.
    EXPECT_EQ(inTrash(), (std::vector<QByteArray>{"a.tmp", "b.tmp"}));
    EXPECT_EQ(recorded(), (std::vector<QByteArray>{"a.tmp", "b.tmp"}));
}

TEST_F(Batch, StopsAtTheFirstFailureAndKeepsTheLastProgress) {
    list({"f1.txt", "f2.txt", "f3.txt", "f4.txt"}, QStringLiteral("*.txt"));
    // Made directly rather than through list(), so it is in the way of f3 without being an item
    // itself.
    folder.file("f3.bak", "theirs");
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    const std::vector<QString> texts = report.texts();
    EXPECT_EQ(texts.back(), "Status: ERROR - f3.txt");
    EXPECT_EQ(texts[texts.size() - 2], "Status: Renaming f3.txt");
    // The opening 0, then 0 for f1 and 25 for f2. The failed f3 adds no value and no closing 100
    // follows, so the progress stays where the last good item left it.
    EXPECT_EQ(report.values(), (std::vector<float>{0, 0, 25}));
    // A rename must refuse a name that is taken. If it replaced the file there, as a plain POSIX
    // rename does, this content would be lost.
    EXPECT_EQ(folder.content("f3.bak"), "theirs");
    EXPECT_EQ(folder.content("f3.txt"), "f3.txt content");
    // The item after the failed one is still under its old name: the batch did not go on past the
    // error.
    EXPECT_TRUE(folder.exists("f4.txt"));
    EXPECT_FALSE(folder.exists("f4.bak"));
    // Only what was done can be taken back.
    EXPECT_EQ(recorded(), (std::vector<QByteArray>{"f1.txt -> f1.bak", "f2.txt -> f2.bak"}));
}

// Long lists are worked a part at a time: names and progress must stay those of the whole list
// past the first part. The items are gone through on a thread of the batch's own, which on one
// processor takes turns with the thread that waits for it.
class LongBatch : public Batch, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Processors, LongBatch, testing::Values(false, true), [](const auto& info) {
    return info.param ? "OneProcessor" : "AllProcessors";
});

TEST_P(LongBatch, FailureFarIntoTheListStopsThereWithTheProgressOfTheWholeList) {
    // Optional so that it is made only for one of the two runs, yet lives to the end of the test
    // and covers the undo as well as the batch.
    std::optional<test::OneProcessor> one;
    if (GetParam())
        one.emplace();
    constexpr int Count = 5000;
    // Far from the start, so that many items come before the failure, and short of the end, so
    // that 499 items are left which must stay untouched.
    constexpr int Failing = 4500;
    // Pads the number to five digits, as in f00042.txt, so that sorting by bytes gives the same
    // order as sorting by number.
    const auto name = [](int i, const char* extension) {
        return QByteArray("f") + QByteArray::number(i).rightJustified(5, '0') + extension;
    };
    for (int i = 0; i < Count; ++i) {
        folder.file(name(i, ".txt"));
        items.push_back(name(i, ".txt"));
    }
    // Takes the new name of item 4500 without being in the list itself, so that the batch fails
    // exactly there.
    folder.file(name(Failing, ".bak"), "theirs");
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));

    const std::vector<QString> texts = report.texts();
    EXPECT_EQ(texts.back(), "Status: ERROR - " + QString::fromLatin1(name(Failing, ".txt")));
    // The last three texts are the previous item's result, the failing item's start and the error,
    // so the third from the end belongs to item 4499.
    EXPECT_EQ(texts[texts.size() - 3],
              "Status: Renamed to " + QString::fromLatin1(name(Failing - 1, ".bak")));
    // Item 4499 is the last one done, so the value is 4499 / 5000 * 100, about 89.98. It is worked
    // out in double and narrowed once, because the comparison is exact. Counting within a part
    // instead of the whole list would give another value.
    EXPECT_EQ(report.values().back(), float(double(Failing - 1) / Count * 100.0));
    // One opening value and one for each of items 0 to 4499 make 4501.
    EXPECT_EQ(report.values().size(), size_t(Failing) + 1);
    EXPECT_TRUE(folder.exists(name(Failing - 1, ".bak")));
    EXPECT_FALSE(folder.exists(name(Failing - 1, ".txt")));
    EXPECT_EQ(folder.content(name(Failing, ".bak")), "theirs");
    EXPECT_TRUE(folder.exists(name(Failing, ".txt")));
    EXPECT_TRUE(folder.exists(name(Count - 1, ".txt")));
    EXPECT_FALSE(folder.exists(name(Count - 1, ".bak")));
    // An assertion, because the next lines index the record by this size.
    ASSERT_EQ(record.size(), size_t(Failing));
    // The record keeps the batch's order, so its last entry is the last item done. The undo
    // depends on that order when it goes backwards.
    EXPECT_EQ(record.name(Failing - 1), name(Failing - 1, ".txt"));
    EXPECT_EQ(record.newName(Failing - 1), name(Failing - 1, ".bak"));

    // The undo lays the record out a part at a time too, last item first.
    RecordingReport undo;
    // Takes back the 4500 renames with a report of its own, so that its texts and values do not
    // mix with those of the batch.
    runUndo(record, trash, undo);
    const std::vector<QString> undone = undo.texts();
    // An undo first names an item by the name it has now, the new one, and starts with the item
    // done last.
    EXPECT_EQ(undone.front(), "Status: Undoing " + QString::fromLatin1(name(Failing - 1, ".bak")));
    // The last text is the completion, so the one before it belongs to the first item of the
    // batch, which is undone last.
    EXPECT_EQ(undone[undone.size() - 2],
              "Status: Renamed to " + QString::fromLatin1(name(0, ".txt")));
    EXPECT_EQ(undone.back(), "Status: Undo completed");
    // The opening value, 4500 items and the closing 100 make 4502.
    EXPECT_EQ(undo.values().size(), size_t(Failing) + 2);
    EXPECT_EQ(undo.values().back(), 100.0f);
    std::vector<QByteArray> expected;
    for (int i = 0; i < Count; ++i)
        expected.push_back(name(i, ".txt"));
    // The file that was in the way was there before the batch and must survive both the batch and
    // the undo.
    expected.push_back(name(Failing, ".bak"));
    // The blocking file was added at the end, but by bytes f04500.bak belongs just before
    // f04500.txt.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

TEST_F(Batch, NameThatWouldLeaveTheFolderFailsThatFile) {
    // The item is named just "x" and the rule replaces "x", so each replacement becomes the whole
    // new name: empty, the folder itself, its parent, or a path into another folder.
    for (const char* replacement : {"", ".", "..", "sub/x", "../x"}) {
        TempFolder here;
        here.file("x", "mine");
        // With this folder there, "sub/x" is a path that a rename could really reach, so the item
        // has to fail because of the name and not because the target is missing.
        here.folder("sub");
        int error = 0;
        const std::shared_ptr<HeldFolder> held = fs.holdFolder(here.pathBytes(), error);
        ASSERT_TRUE(held) << std::strerror(error);
        const std::vector<QByteArray> onlyX{"x"};
        const auto before = here.snapshot();
        // Has no record: these batches run in folders of their own and are not part of the
        // fixture's record.
        RecordingReport hereReport;
        // A local vector that hides the fixture's member of the same name. It must outlive the
        // call below, which only gets views into it.
        std::vector<QByteArray> newNames = newNamesOf(
            onlyX, RenameRules::KeywordRule(QStringLiteral("x"), QString::fromUtf8(replacement)));
        runBatch(itemsOf(onlyX, newNames), *held, renameOperation(), hereReport);
        EXPECT_EQ(hereReport.texts().back(), "Status: ERROR - x") << replacement;
        EXPECT_EQ(here.snapshot(), before) << replacement;
    }
}

// A new name that holds a character that breaks lines or scripts, or reads as another name,
// fails its item; a name the rule leaves as it is, whatever it holds, is no new name.
TEST_F(Batch, NewNameWithAControlCharacterFailsThatFile) {
    struct Case {
        const char* what;
        QString replacement;
        bool fails;
    };
    // Each replacement takes the place of the x in a-x.txt, so the newline case asks for "a-", a
    // line break and ".txt". The last two cases mark the limit of the rule: a no-break space and a
    // right-to-left mark are unusual, but they are accepted.
    const Case cases[] = {
        {"newline", QStringLiteral("\n"), true},
        {"carriage return", QStringLiteral("\r"), true},
        {"tab", QStringLiteral("\t"), true},
        {"escape", QStringLiteral("\x1b[31m"), true},
        {"delete", QString(QChar(0x7F)), true},
        {"right-to-left override", QString(QChar(0x202E)) + QStringLiteral("txt.exe"), true},
        {"left-to-right embedding", QString(QChar(0x202A)), true},
        {"first strong isolate", QString(QChar(0x2068)), true},
        {"pop directional isolate", QString(QChar(0x2069)), true},
        {"no-break space", QString(QChar(0xA0)), false},
        {"right-to-left mark", QString(QChar(0x200F)), false},
    };
    for (const Case& c : cases) {
        TempFolder here;
        here.file("a-x.txt", "A");
        int error = 0;
        const std::shared_ptr<HeldFolder> held = fs.holdFolder(here.pathBytes(), error);
        ASSERT_TRUE(held) << std::strerror(error);
        const std::vector<QByteArray> onlyA{"a-x.txt"};
        const auto before = here.snapshot();
        RecordingReport hereReport;
        std::vector<QByteArray> newNames =
            newNamesOf(onlyA, RenameRules::KeywordRule(QStringLiteral("x"), c.replacement));
        runBatch(itemsOf(onlyA, newNames), *held, renameOperation(), hereReport);
        if (c.fails) {
            EXPECT_EQ(hereReport.texts().back(), "Status: ERROR - a-x.txt") << c.what;
            EXPECT_EQ(here.snapshot(), before) << c.what;
            // Asserted before the entry is read, since indexing an empty vector is undefined.
            ASSERT_EQ(hereReport.failures.size(), 1u) << c.what;
            // The name is refused with the same kind of error number a system call would give, so
            // the cause can be put into words like any other.
            EXPECT_EQ(hereReport.failures[0].error, EINVAL) << c.what;
        } else {
            EXPECT_EQ(hereReport.texts().back(), "Status: Completed") << c.what;
            // One file that no longer has the old name means it was renamed, neither copied nor
            // lost.
            EXPECT_EQ(here.names().size(), 1u) << c.what;
            EXPECT_FALSE(here.exists("a-x.txt")) << c.what;
        }
    }
}

// A file may keep the control characters its name already holds; its new name fails only
// when it gains one.
TEST_F(Batch, ControlCharactersTheNameHoldsAlreadyMayStay) {
    struct Case {
        QByteArray name;
        const char* keyword;
        QString replacement;
        QByteArray renamed; // empty: the item fails
    };
    // The third case turns "a", tab, "b.txt" into a name with two tabs, so a second one of a
    // character already held counts as gained. The fourth swaps a tab for a newline: the number of
    // control characters stays the same, but the newline is new, so it fails. Removing one is
    // fine. The bytes in the last case are U+202E in UTF-8, which may stay like the others.
    const Case cases[] = {
        {"a\tb.txt", "txt", QStringLiteral("bak"), "a\tb.bak"},
        {"new\nline.txt", "line", QStringLiteral("row"), "new\nrow.txt"},
        {"a\tb.txt", "b", QStringLiteral("\t"), {}},
        {"a\tb.txt", "\t", QStringLiteral("\n"), {}},
        {"a\tb.txt", "\t", QString(), "ab.txt"},
        {"q\xe2\x80\xae.txt", "q", QStringLiteral("y"), "y\xe2\x80\xae.txt"},
    };
    for (const Case& c : cases) {
        TempFolder here;
        here.file(c.name, "content");
        int error = 0;
        const std::shared_ptr<HeldFolder> held = fs.holdFolder(here.pathBytes(), error);
        ASSERT_TRUE(held) << std::strerror(error);
        const std::vector<QByteArray> only{c.name};
        RecordingReport hereReport;
        std::vector<QByteArray> newNames =
            newNamesOf(only, RenameRules::KeywordRule(QString::fromUtf8(c.keyword), c.replacement));
        runBatch(itemsOf(only, newNames), *held, renameOperation(), hereReport);
        if (c.renamed.isEmpty()) {
            EXPECT_EQ(hereReport.texts().back(), "Status: ERROR - " + FileNames::fromBytes(c.name))
                << c.name.toStdString();
            // On failure the folder still holds exactly the old name.
            EXPECT_EQ(here.names(), only) << c.name.toStdString();
        } else {
            EXPECT_EQ(hereReport.texts().back(), "Status: Completed") << c.name.toStdString();
            EXPECT_EQ(here.names(), std::vector<QByteArray>{c.renamed}) << c.name.toStdString();
        }
    }
}

// The cause of a failed item reaches the report, before the status text that names the item,
// with what was asked, the names and the error; the log has it too.
struct CauseCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* what;
    bool toTrash;
    // What happens to a.txt, the only file listed, before the batch.
    std::function<void(TempFolder&)> meddle;
    // The action in the words the report and the log use for it.
    const char* done;
    // Empty for a move to the Trash, which gives no new name.
    QByteArray newName;
    int error;
    const char* text;
};

const CauseCase causeCases[] = {
    {"NewNameTaken", false, [](TempFolder& f) { f.file("a.bak", "theirs"); }, "renamed", "a.bak",
     EEXIST, "a.txt could not be renamed: a file named a.bak is already there"},
    {"RenamedFileGone", false,
     [](TempFolder& f) { ::unlink((f.pathBytes() + "/a.txt").constData()); }, "renamed", "a.bak",
     ENOENT, "a.txt could not be renamed: it is no longer there"},
    {"DeletedFileGone", true,
     [](TempFolder& f) { ::unlink((f.pathBytes() + "/a.txt").constData()); }, "moved to the Trash",
     "", ENOENT, "a.txt could not be moved to the Trash: it is no longer there"},
};

class FailureCause : public Batch, public testing::WithParamInterface<CauseCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, FailureCause, testing::ValuesIn(causeCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(FailureCause, ReachesTheReportAndTheLog) {
    const CauseCase& c = GetParam();
    list({"a.txt"}, QStringLiteral("*.txt"));
    // After the listing and before the batch, so the batch works from a list that no longer fits
    // the folder.
    c.meddle(folder);
    // Has to exist before the batch runs, or the message would be missed.
    test::CapturedLog log(QStringLiteral("tavelo.files"));
    run(c.toTrash ? toTrash() : extension(QStringLiteral("txt"), QStringLiteral("bak")));
    // Exactly one entry, which the lines below then read by index.
    ASSERT_EQ(report.failures.size(), 1u);
    const RecordingReport::Failure& f = report.failures[0];
    EXPECT_EQ(f.done, QString::fromUtf8(c.done));
    EXPECT_EQ(f.name, "a.txt");
    EXPECT_EQ(f.newName, c.newName);
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.text, QString::fromUtf8(c.text));
    // The status text stays as it was: the item's name, without the cause.
    EXPECT_EQ(report.texts().back(), "Status: ERROR - a.txt");
    const std::vector<QString> logged = log.messages();
    ASSERT_EQ(logged.size(), 1u);
    // For a move to the Trash the new name is empty, and an empty string is contained in any text,
    // so that part holds by itself there. The system's error text is decoded from the local
    // encoding, as strerror gives it.
    for (const QString& part :
         {QStringLiteral("a.txt"), QString::fromUtf8(c.done), QString::fromUtf8(c.newName),
          QString::fromLocal8Bit(std::strerror(c.error))})
        EXPECT_TRUE(logged[0].contains(part)) << logged[0].toStdString();
}

TEST(FailureText, TellsTheCauseInWords) {
    struct Case {
        const char* done;
        const char* newName;
        int error;
        const char* text;
    };
    // The error alone does not decide the words: a taken name is spelled out for a rename, while a
    // restore says only that another file is there. Two different errors, EACCES and EPERM, read
    // the same.
    const Case cases[] = {
        {"renamed", "a.bak", EEXIST,
         "a.txt could not be renamed: a file named a.bak is already there"},
        {"renamed", "a.bak", ENOENT, "a.txt could not be renamed: it is no longer there"},
        {"renamed", "a\nb", EINVAL, "a.txt could not be renamed: the new name is not allowed"},
        {"renamed", "a.bak", EACCES, "a.txt could not be renamed: access is refused"},
        {"renamed", "a.bak", EPERM, "a.txt could not be renamed: access is refused"},
        {"renamed", "a.bak", EROFS, "a.txt could not be renamed: the volume is read-only"},
        {"moved to the Trash", "", ENOSPC,
         "a.txt could not be moved to the Trash: the volume is full"},
        {"moved to the Trash", "", EISDIR,
         "a.txt could not be moved to the Trash: a folder has taken its place"},
        {"moved to the Trash", "", EBUSY, "a.txt could not be moved to the Trash: it is in use"},
        {"restored", "", EEXIST, "a.txt could not be restored: another file is already there"},
    };
    // Turns the words in a case back into the action they stand for. The lookup throws for words
    // that are not listed, so a new case needs its words here as well.
    const std::map<std::string, BatchAction> actions{
        {"renamed", BatchAction::Rename},
        {"moved to the Trash", BatchAction::MoveToTrash},
        {"renamed back", BatchAction::RenameBack},
        {"restored", BatchAction::RestoreFromTrash}};
    for (const Case& c : cases)
        EXPECT_EQ(failureText(actions.at(c.done), "a.txt", c.newName, c.error),
                  QString::fromUtf8(c.text))
            << c.text;
    // Any other error in the system's words.
    EXPECT_EQ(failureText(BatchAction::Rename, "a.txt", "b", EXDEV),
              QStringLiteral("a.txt could not be renamed: ") +
                  QString::fromLocal8Bit(std::strerror(EXDEV)));
}

TEST_F(Batch, FileRemovedBehindTheListsBackStopsThere) {
    list({"a.txt", "b.txt", "c.txt"}, QStringLiteral("*.txt"));
    // Removes the second of three items after they were listed, so there is one item before the
    // failure to be done and one after it to be left alone.
    ASSERT_EQ(unlink((folder.pathBytes() + "/b.txt").constData()), 0);
    run(toTrash());
    EXPECT_EQ(report.texts().back(), "Status: ERROR - b.txt");
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"c.txt"});
    EXPECT_EQ(recorded(), std::vector<QByteArray>{"a.txt"});
}

// Memory that runs out while an item is done (its record grows) fails that item like any error,
// on the renames' own thread (true) as on the batch's (false, the delete batch).
class MemoryRunsOut : public Batch, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Batches, MemoryRunsOut, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Rename" : "Delete"; });

TEST_P(MemoryRunsOut, FailsThatItemAndStopsThere) {
    list({"f1.txt", "f2.txt", "f3.txt"}, QStringLiteral("*.txt"));
    BatchOperation operation =
        GetParam() ? extension(QStringLiteral("txt"), QStringLiteral("bak")) : toTrash();
    // The capture copies the original function while the lambda is being built, before the
    // assignment replaces it. Capturing the operation by reference instead would make the wrapper
    // call itself without end.
    operation.apply = [apply = operation.apply](HeldFolder& held, const QByteArray& item,
                                                const QByteArray& newName, qsizetype index,
                                                TrashedItem& trashed) {
        // Index 1 is f2.txt. The exception takes the place of an error return, with the first item
        // already done.
        if (index == 1)
            throw std::bad_alloc();
        return apply(held, item, newName, index, trashed);
    };
    // An exception that left the renames' own thread uncaught would end the whole program, so it
    // has to be turned into an item's failure before that.
    EXPECT_NO_THROW(run(operation));
    EXPECT_EQ(report.texts().back(), "Status: ERROR - f2.txt");
    EXPECT_EQ(folder.names(), GetParam() ? (std::vector<QByteArray>{"f1.bak", "f2.txt", "f3.txt"})
                                         : (std::vector<QByteArray>{"f2.txt", "f3.txt"}));
}

// A file whose new name is its name byte for byte is not renamed, so there is nothing to take
// back for it; a change of letter case is a rename like any other.
TEST_F(Batch, AFileThatKeepsItsNameIsNotRecorded) {
    list({"a.TXT", "b.txt"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("txt")));
    // Both names match the pattern, but only a.TXT changes; for b.txt the new name equals the old
    // one. The batch goes through both, and only the first has something to undo.
    EXPECT_EQ(recorded(), std::vector<QByteArray>{"a.TXT -> a.txt"});
    EXPECT_EQ(folder.names(), (std::vector<QByteArray>{"a.txt", "b.txt"}));
}

TEST_F(Batch, UndoOfRenamesGivesTheOldNamesBackLastFirst) {
    list({"a.txt", "b.txt", "c.txt", "keep.doc"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    ASSERT_EQ(report.texts().back(), "Status: Completed");
    RecordingReport undo;
    runUndo(record, trash, undo);
    using E = RecordingReport::Event;
    // Worked out in double and narrowed to float at the end, because the events are compared for
    // exact equality.
    const float third = float(1.0 / 3.0 * 100.0);
    const float twoThirds = float(2.0 / 3.0 * 100.0);
    // The undo counts like the batch, by the index of its own steps: c is step 0 although it was
    // the last item, so the values are 0, 0, a third, two thirds and 100.
    const std::vector<E> expected = {E(0.0f),
                                     E(QStringLiteral("Status: Undoing c.bak")),
                                     E(QStringLiteral("Status: Renamed to c.txt")),
                                     E(0.0f),
                                     E(QStringLiteral("Status: Undoing b.bak")),
                                     E(QStringLiteral("Status: Renamed to b.txt")),
                                     E(third),
                                     E(QStringLiteral("Status: Undoing a.bak")),
                                     E(QStringLiteral("Status: Renamed to a.txt")),
                                     E(twoThirds),
                                     E(QStringLiteral("Status: Undo completed")),
                                     E(100.0f)};
    EXPECT_EQ(undo.events, expected);
    EXPECT_EQ(folder.snapshot(),
              (std::map<QByteArray, QByteArray>{{"a.txt", "a.txt content"},
                                                {"b.txt", "b.txt content"},
                                                {"c.txt", "c.txt content"},
                                                {"keep.doc", "keep.doc content"}}));
}

// a -> b, then c -> a: going forward, b -> a would find c in the way.
TEST_F(Batch, UndoFreesEachNameBeforeItIsGivenBack) {
    folder.file("a", "A");
    folder.file("c", "C");
    const auto held = test::hold(folder);
    record.start(held);
    // Done by hand instead of through run(), since both renames have to follow one another in one
    // record, with "a" as the old name of the first and the new name of the second.
    ASSERT_EQ(held->rename("a", "b"), 0);
    record.renamed("a", "b");
    ASSERT_EQ(held->rename("c", "a"), 0);
    record.renamed("c", "a");
    // Last first: "a" goes back to "c", which frees "a" for the file now called "b".
    runUndo(record, trash, report);
    EXPECT_EQ(report.texts().back(), "Status: Undo completed");
    // The contents tell the two files apart; the names alone would look right even if the files
    // had been swapped.
    EXPECT_EQ(folder.snapshot(), (std::map<QByteArray, QByteArray>{{"a", "A"}, {"c", "C"}}));
}

TEST_F(Batch, UndoGoesOnPastAnItemThatCannotComeBackAndNamesItAtTheEnd) {
    list({"a.txt", "b.txt", "c.txt", "d.txt"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    // Meanwhile: b's old name is taken, d's new name is gone.
    folder.file("b.txt", "newcomer");
    // Moved away rather than deleted, so the check at the end can show that the undo left it where
    // it was.
    ASSERT_EQ(::rename((folder.pathBytes() + "/d.bak").constData(),
                       (folder.pathBytes() + "/moved").constData()),
              0);
    RecordingReport undo;
    runUndo(record, trash, undo);
    // An undo reports an item's error and goes on with the next. The closing text then names the
    // first one that failed, d.bak and not b.bak, in place of the completion.
    EXPECT_EQ(undo.texts(),
              (std::vector<QString>{
                  "Status: Undoing d.bak", "Status: ERROR - d.bak", "Status: Undoing c.bak",
                  "Status: Renamed to c.txt", "Status: Undoing b.bak", "Status: ERROR - b.bak",
                  "Status: Undoing a.bak", "Status: Renamed to a.txt", "Status: ERROR - d.bak"}));
    // Failed items count as steps too: 0 at the start, then 0 for d, 25 for c, 50 for b and 75 for
    // a. The closing 100 comes although two items could not be brought back.
    EXPECT_EQ(undo.values(), (std::vector<float>{0, 0, 25, 50, 75, 100}));
    // The file that took b's old name is kept and b's own content stays under b.bak, so a failed
    // step loses neither of them.
    EXPECT_EQ(folder.snapshot(), (std::map<QByteArray, QByteArray>{{"a.txt", "a.txt content"},
                                                                   {"b.bak", "b.txt content"},
                                                                   {"b.txt", "newcomer"},
                                                                   {"c.txt", "c.txt content"},
                                                                   {"moved", "d.txt content"}}));
}

TEST_F(Batch, UndoOfTheTrashBringsEveryFileBackAndDropsItsRecord) {
    list({"a.tmp", "b.tmp", "c.doc"}, QStringLiteral("*.tmp"));
    run(toTrash());
    ASSERT_EQ(inTrash(), (std::vector<QByteArray>{"a.tmp", "b.tmp"}));
    RecordingReport undo;
    runUndo(record, trash, undo);
    // Restored in reverse order, like the renames. The text names the file by the one name it has.
    EXPECT_EQ(undo.texts(), (std::vector<QString>{"Status: Undoing b.tmp", "Status: b.tmp Restored",
                                                  "Status: Undoing a.tmp", "Status: a.tmp Restored",
                                                  "Status: Undo completed"}));
    EXPECT_EQ(undo.values(), (std::vector<float>{0, 0, 50, 100}));
    EXPECT_EQ(folder.snapshot(), (std::map<QByteArray, QByteArray>{{"a.tmp", "a.tmp content"},
                                                                   {"b.tmp", "b.tmp content"},
                                                                   {"c.doc", "c.doc content"}}));
    EXPECT_EQ(inTrash(), std::vector<QByteArray>{});
    // The description that belongs to each trashed file has to go as well, or the Trash would go
    // on listing files it no longer holds.
    EXPECT_EQ(test::entriesOf(data.pathBytes() + "/Trash/info"), std::vector<QByteArray>{});
}

TEST_F(Batch, UndoOfAnEmptyRecordReportsNothingAndTouchesNothing) {
    // Only makes a file; no batch runs, so the record was never started and holds no folder.
    list({"a.txt"}, QStringLiteral("*.txt"));
    const auto before = folder.snapshot();
    runUndo(record, trash, report);
    // Not even the opening progress is reported, so there is no completed text for an undo that
    // had nothing to do.
    EXPECT_TRUE(report.events.empty());
    EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(Batch, NamesThatAreNotUtf8AreRenamedByTheirOwnBytes) {
    // Neither byte is valid UTF-8 where it stands. If decoding turned both into the same
    // replacement character, the two names would become one and the second rename would find its
    // name taken.
    list({"caf\xe9.txt", "caf\xe8.txt"}, QStringLiteral("*.txt"));
    run(extension(QStringLiteral("txt"), QStringLiteral("bak")));
    EXPECT_EQ(report.texts().back(), "Status: Completed");
    // Each file keeps its own byte before the new extension, so the names came through the change
    // to text and back unharmed. The list is in byte order, not in the order the files were made.
    EXPECT_EQ(folder.names(), (std::vector<QByteArray>{"caf\xe8.bak", "caf\xe9.bak"}));
    // QTemporaryDir cannot remove such names itself.
    for (const QByteArray& name : folder.names())
        unlink((folder.pathBytes() + '/' + name).constData());
}

} // namespace
