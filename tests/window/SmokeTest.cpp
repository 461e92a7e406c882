/*
 * Takes the window from first start through one batch rename to closing: it leaves keyword mode,
 * types an extension filter, sets the new extension, clicks the button, then checks the renamed
 * file and what closing stored.
 */
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::FormFixture;
using test::TempFolder;

TEST(Smoke, FirstRunAndBatches) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.txt");
    folder.file("c.doc");
    FormFixture f(folder.path());
    f.start();
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(f->status->text(), "Status: Not Ready");
    EXPECT_TRUE(f->Frame4->isVisible());
    f->TabStrip1->setCurrentIndex(0);
    EXPECT_TRUE(f->Frame7->isVisible());
    f->Label41_Click();
    EXPECT_FALSE(f->Frame7->isVisible());
    QTest::keyClicks(f->Text1, "txt");
    // Of a.txt, b.txt and c.doc, two match the typed filter, and the status turns to Ready with
    // them.
    EXPECT_EQ(f->Label3->text(), "2");
    EXPECT_EQ(f->status->text(), "Status: Ready");
    f->Text2->setText("bak");
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_TRUE(folder.exists("a.bak"));
    f->File1->setCurrentIndex(f->File1->model()->index(0, 0));
    f.form().close();
    EXPECT_EQ(f.stored("LastLogin", "LastExt Mass"), "txt");
    EXPECT_EQ(f.stored("LastLogin", "LastSelection"), "1");
    EXPECT_EQ(f.stored("LastLogin", "LastSubSelection"), "1");
}
} // namespace
