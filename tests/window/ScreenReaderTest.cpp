// What a screen reader hears of the status line during a batch over many files: its end once,
// or the error that stopped it once, never the files it goes through. Every file is due a
// repaint, so that each file's text is shown on the way.
#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "widgets/ClassicControls.h"
#include "window/RepaintTicker.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {
using test::Batch;
using test::FaultyFileSystem;
using test::FormFixture;
using test::TempFolder;

// The status line's texts a screen reader is told, in order, while this lives.
class StatusAnnouncements {
public:
    StatusAnnouncements() {
        heard_ = &texts;
        // As a screen reader's arrival turns it on; Qt tells no one of changes before.
        platform()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(&StatusAnnouncements::record);
    }
    ~StatusAnnouncements() {
        QAccessible::installUpdateHandler(previous_);
        platform()->setActive(false);
        heard_ = nullptr;
    }
    StatusAnnouncements(const StatusAnnouncements&) = delete;
    StatusAnnouncements& operator=(const StatusAnnouncements&) = delete;

    std::vector<QString> texts;

private:
    static QPlatformAccessibility* platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static void record(QAccessibleEvent* event) {
        auto* line = qobject_cast<StatusLine*>(event->object());
        if (heard_ && line && event->type() == QAccessible::NameChanged)
            heard_->push_back(line->text());
    }
    static inline std::vector<QString>* heard_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

struct AnnouncementCase {
    const char* name;
    Batch batch;
    int failing; // the item whose operation fails, from 1; 0: none
};

void PrintTo(const AnnouncementCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchAnnouncements : public testing::TestWithParam<AnnouncementCase> {};

TEST_P(BatchAnnouncements, TheEndOrTheErrorOnceNeverEachFile) {
    const AnnouncementCase c = GetParam();
    constexpr int files = 400;
    TempFolder folder;
    for (int k = 1; k <= files; ++k)
        folder.file(test::numberedFile(k));
    RepaintTicker ticker;
    FormFixture f(folder.path());
    f.repaintTicker = &ticker;
    FaultyFileSystem faulty(f.realFileSystem);
    const auto call =
        c.batch == Batch::Delete ? FaultyFileSystem::MoveToTrash : FaultyFileSystem::Rename;
    if (c.failing)
        faulty.faults.push_back({call, c.failing, EACCES});
    faulty.before = [&](FaultyFileSystem::Call, int, const QByteArray&) { ticker.tick(); };
    f.fileSystem = &faulty;
    f.start();
    test::prepareBatch(f, c.batch);
    ASSERT_EQ(f->File1->ListCount(), files);

    StatusAnnouncements heard;
    test::clickBatch(f, c.batch);

    const QString end = c.failing
                            ? "Status: ERROR - " + QString::fromUtf8(test::numberedFile(c.failing))
                            : QStringLiteral("Status: Completed");
    ASSERT_EQ(f->status->text(), end);
    EXPECT_GE(faulty.calls[call], c.failing ? c.failing : files);
    EXPECT_EQ(heard.texts, std::vector<QString>{end});
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchAnnouncements,
    testing::Values(AnnouncementCase{"Extension", Batch::Extension, 0},
                    AnnouncementCase{"Keyword", Batch::Keyword, 0},
                    AnnouncementCase{"Delete", Batch::Delete, 0},
                    AnnouncementCase{"ExtensionStoppedByAnError", Batch::Extension, 300},
                    AnnouncementCase{"DeleteStoppedByAnError", Batch::Delete, 300}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
