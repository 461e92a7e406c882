// The names of a run of renames looked up on helper threads ahead of the renames: each exactly
// once, and only where that pays.

#include "batch/LookupsAhead.h"
#include "batch/BatchRunner.h"
#include "files/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/OtherProgram.h"
#include "support/Processors.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sched.h>
#include <thread>

namespace {

using test::TempFolder;

// Every name looked up ahead, with how often, from whichever thread.
class Lookups {
public:
    void note(QByteArrayView name) {
        const std::lock_guard lock(mutex_);
        ++counts_[name.toByteArray()];
    }
    std::map<QByteArray, int> counts() {
        const std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    std::mutex mutex_;
    std::map<QByteArray, int> counts_;
};

QByteArray numbered(int i, const char* extension) {
    return "f" + QByteArray::number(i).rightJustified(5, '0') + extension;
}

int processors() {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    return CPU_COUNT(&set);
}

class LookAhead : public testing::Test {
protected:
    void SetUp() override {
        faulty.lookedUp = [this](QByteArrayView name) { lookups.note(name); };
        int error = 0;
        held = faulty.holdFolder(folder.pathBytes(), error);
        ASSERT_TRUE(held) << std::strerror(error);
    }

    TempFolder folder;
    PosixFileSystem real;
    test::FaultyFileSystem faulty{real};
    std::shared_ptr<HeldFolder> held;
    Lookups lookups;
};

TEST_F(LookAhead, EveryNameOfEveryRoundIsLookedUpOnce) {
    // Rounds of several sizes, with and without new names, one after the other on the same
    // helpers, which must neither miss a name nor take one twice.
    struct Round {
        int names;
        bool withNewNames;
    };
    const Round rounds[] = {{4096, true}, {1, true},    {0, true},
                            {300, false}, {5000, true}, {2, false}};
    for (const int helpers : {3, 7}) {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        std::map<QByteArray, int> expected;
        {
            LookupsAhead ahead(*held, helpers);
            int round = 0;
            for (const Round& r : rounds) {
                PackedNames names;
                PackedNames newNames;
                for (int i = 0; i < r.names; ++i) {
                    const QByteArray name = QByteArray::number(helpers) + "-" +
                                            QByteArray::number(round) + "-" + numbered(i, ".txt");
                    names.append(viewOf(name));
                    ++expected[name];
                    if (r.withNewNames) {
                        const QByteArray newName = name.chopped(3) + "bak";
                        newNames.append(viewOf(newName));
                        ++expected[newName];
                    }
                }
                ahead.lookUp(names, newNames);
                ++round;
            }
        } // Joins the helpers: every lookup taken has been made.
        std::map<QByteArray, int> made = lookups.counts();
        std::erase_if(made, [&helpers](const auto& entry) {
            return !entry.first.startsWith(QByteArray::number(helpers) + "-");
        });
        EXPECT_EQ(made, expected);
    }
}

TEST_F(LookAhead, OnlyForRunsOfAChunkOnVolumesWhoseLookupsRunTogetherWithProcessorsToSpare) {
    struct Case {
        const char* what;
        qint64 count;
        bool together;
        int processors; // 0: all of this machine's
        bool helpers;
    };
    const Case cases[] = {
        {"a long run", 4096, true, 0, true},
        {"a run shorter than a chunk", 4095, true, 0, false},
        {"a volume whose lookups may be round trips", 100000, false, 0, false},
        {"three processors", 100000, true, 3, false},
        {"one processor", 100000, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.helpers && processors() < 4) {
            std::printf("skipped \"%s\": this machine has fewer than 4 processors\n", c.what);
            continue;
        }
        faulty.lookupsTogether = c.together;
        std::optional<test::FewProcessors> few;
        if (c.processors)
            few.emplace(c.processors);
        EXPECT_EQ(LookupsAhead::forRenames(*held, c.count) != nullptr, c.helpers);
    }
}

// A rename batch's items, and the report of how it ended.
class Ended : public BatchReport {
public:
    void item(const ItemEvent&) override {}
    void ended(const BatchEnd& end) override { outcome = end.outcome; }
    BatchEnd::Outcome outcome = BatchEnd::NothingToDo;
};

TEST_F(LookAhead, ABatchLooksUpTheChunksItReachesAndNeverReplacesAFileMadeAfterTheLookup) {
    if (processors() < 4)
        GTEST_SKIP() << "no helpers with fewer than 4 processors";
    faulty.lookupsTogether = true;
    constexpr int Count = 10000;
    std::vector<QByteArray> names;
    std::vector<QByteArray> newNames;
    for (int i = 0; i < Count; ++i) {
        names.push_back(numbered(i, ".txt"));
        newNames.push_back(numbered(i, ".bak"));
        folder.file(names.back());
    }
    const BatchItems items{Count, [&](qsizetype i) { return QByteArrayView(names[size_t(i)]); },
                           [&](qsizetype i) { return QByteArrayView(newNames[size_t(i)]); }};
    // Right before the 6,001st rename, in the batch's second chunk of 4,096, whose names were
    // looked up (its new name found absent), another program writes a file under its new name:
    // the batch stops there and that file stays theirs. The third chunk's names are never looked
    // up.
    constexpr int Failing = 6000;
    faulty.before = [&](test::FaultyFileSystem::Call call, int number, const QByteArray&) {
        if (call == test::FaultyFileSystem::Rename && number == Failing + 1)
            ASSERT_EQ(test::runElsewhere(R"sh(printf theirs >"$1/$2")sh",
                                         {folder.path(), QString::fromLatin1(newNames[Failing])}),
                      0);
    };
    Ended stopped;
    runBatch(items, *held, renameOperation(), stopped);
    EXPECT_EQ(stopped.outcome, BatchEnd::Stopped);
    std::map<QByteArray, int> expected;
    for (int i = 0; i < 2 * 4096; ++i) {
        expected[names[size_t(i)]] = 1;
        expected[newNames[size_t(i)]] = 1;
    }
    EXPECT_EQ(lookups.counts(), expected);
    EXPECT_EQ(folder.content(newNames[Failing]), "theirs");
    for (int i : {0, Failing - 1})
        EXPECT_TRUE(folder.exists(newNames[size_t(i)])) << i;
    for (int i : {Failing, Count - 1})
        EXPECT_TRUE(folder.exists(names[size_t(i)])) << i;

    // Their file gone, the batch taken up again from there renames every one that is left.
    faulty.before = nullptr;
    ASSERT_TRUE(QFile::remove(folder.path() + '/' + QString::fromLatin1(newNames[Failing])));
    const BatchItems rest{
        Count - Failing, [&](qsizetype i) { return QByteArrayView(names[size_t(Failing + i)]); },
        [&](qsizetype i) { return QByteArrayView(newNames[size_t(Failing + i)]); }};
    Ended completed;
    runBatch(rest, *held, renameOperation(), completed);
    EXPECT_EQ(completed.outcome, BatchEnd::Completed);
    EXPECT_EQ(folder.names(), newNames);
}

} // namespace
