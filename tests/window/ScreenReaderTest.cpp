// What a screen reader hears of the status line during a batch over many files: its end once,
// or the error that stopped it once, never the files it goes through. Every file is due a
// repaint, so that each file's text is shown on the way. And what it finds of the file list's
// rows: each named by its file, showing only while the list shows.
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

struct ListCase {
    const char* name;
    int tab;
    bool displayFiles; // the Setting page's "Display Files" of that page
};

class FileListRows : public testing::TestWithParam<ListCase> {};

TEST_P(FileListRows, ShowOnlyWhileTheListShowsAndAPressClicksTheRow) {
    const ListCase c = GetParam();
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        folder.file(name);
    FormFixture f(folder.path());
    f.start();
    f->Check1->setChecked(c.tab == Form1::MassiveTab && c.displayFiles);
    f->Check2->setChecked(c.tab == Form1::SingleTab && c.displayFiles);
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // Another page first, so that the page is laid out anew for the settings.
    f->TabStrip1->setCurrentIndex(Form1::SettingTab);
    f->TabStrip1->setCurrentIndex(c.tab);
    FileList* list = f->File1;
    ASSERT_EQ(list->isVisible(), c.displayFiles);
    ASSERT_EQ(list->ListCount(), 3);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    EXPECT_EQ(accessible->state().invisible, !c.displayFiles);
    ASSERT_EQ(accessible->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = accessible->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), list->List(i));
        // Every row lies inside the list's area, shown or not.
        EXPECT_EQ(row->state().invisible, !c.displayFiles) << i;
        EXPECT_EQ(row->parent(), accessible);
        EXPECT_EQ(accessible->indexOfChild(row), i);
    }
    if (!c.displayFiles)
        return;
    QAccessibleActionInterface* press = accessible->child(1)->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list->FileName(), list->List(1));
    EXPECT_TRUE(accessible->child(1)->state().selected);
    // On the Single page a click on a file makes it the one to rename.
    if (c.tab == Form1::SingleTab)
        EXPECT_EQ(f->OneRenameFrom->text(), list->List(1));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FileListRows,
    testing::Values(ListCase{"MassiveFilesNotDisplayed", Form1::MassiveTab, false},
                    ListCase{"MassiveFilesDisplayed", Form1::MassiveTab, true},
                    ListCase{"SingleFilesNotDisplayed", Form1::SingleTab, false},
                    ListCase{"SingleFilesDisplayed", Form1::SingleTab, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
