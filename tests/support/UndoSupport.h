#pragma once

// The engine's operations and its undo as the tests drive them without a window: a scripted
// UndoUser, reports that keep how a batch ended, and the Massive page's extension rename.

#include "support/Printers.h"
#include "support/TestSupport.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/RenameRules.h"
#include "batch/UndoService.h"
#include "files/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace test {

// How a batch ended, as words for a failing test: the outcome and the first file that failed.
struct Ending {
    Ending() = default;
    Ending(BatchEnd::Outcome how, QByteArray first = {})
        : outcome(how)
        , firstFailed(std::move(first)) {}
    BatchEnd::Outcome outcome = BatchEnd::NothingToDo;
    QByteArray firstFailed;
    bool operator==(const Ending&) const = default;
};
inline void PrintTo(const Ending& end, std::ostream* os) {
    *os << wordFor(end.outcome);
    if (!end.firstFailed.isEmpty()) {
        *os << ", first failed ";
        ::PrintTo(end.firstFailed, os);
    }
}

// Listens to a batch and keeps only how it ended, with the first file that failed (for a batch
// that stopped, the one its Failed event named).
struct EndingReport : BatchReport {
    Ending ending;
    void item(const ItemEvent& event) override {
        if (event.step == ItemEvent::Failed && failed.isEmpty())
            failed = event.name.toByteArray();
    }
    void ended(const BatchEnd& end) override {
        ending = {end.outcome, end.firstFailed.isEmpty() ? failed : end.firstFailed.toByteArray()};
    }

private:
    QByteArray failed;
};

// What the undo asked and told, and how each run it started ended; Yes to every question
// unless told otherwise.
class ScriptedUndoUser : public UndoUser {
public:
    bool answer = true;
    std::vector<UndoRefusal> refusals;
    // The folder each refusal named.
    std::vector<QByteArray> refusedFolders;
    std::vector<UndoSummary> questions;
    std::vector<Ending> runs;

    void refused(UndoRefusal why, const QByteArray& folderPath) override {
        refusals.push_back(why);
        refusedFolders.push_back(folderPath);
    }
    bool takeBack(const UndoSummary& what) override {
        questions.push_back(what);
        return answer;
    }
    void run(const std::function<void(BatchReport& report)>& undo) override {
        EndingReport report;
        undo(report);
        runs.push_back(report.ending);
    }
};

// The Massive page's extension rename `from` -> `to` of `names`, in their order, planned and
// run by the engine in `held`.
inline OperationDone renameExtension(const std::vector<QByteArray>& names, const QString& from,
                                     const QString& to, const std::shared_ptr<HeldFolder>& held,
                                     BatchReport& report) {
    const BatchItems items{qsizetype(names.size()),
                           [&](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    FolderEntries entries;
    RenamePlan plan;
    const RenameRules::ExtensionRule rule(from, to);
    if (const int error = planRenames(items, rule, *held, entries, plan))
        ADD_FAILURE() << "cannot plan: " << strerror(error);
    return renameBatch(plan, held, report);
}

// The Massive page's extension rename txt -> bak of `folder`'s .txt files, in the list's
// (sorted) order, planned and run by the engine in `held`.
inline OperationDone renameTxtToBak(const TempFolder& folder,
                                    const std::shared_ptr<HeldFolder>& held, BatchReport& report) {
    std::vector<QByteArray> names;
    for (const QByteArray& name : folder.names())
        if (name.endsWith(".txt"))
            names.push_back(name);
    return renameExtension(names, QStringLiteral("txt"), QStringLiteral("bak"), held, report);
}

} // namespace test
