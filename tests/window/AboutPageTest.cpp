/*
 * Drives the window's fourth tab with simulated mouse input and checks what its labels say, what a
 * click on either link passes to the shell, and how the links' colour follows the pointer. Each
 * test builds its own form over a fresh temporary folder, starts it, and then calls showAboutPage,
 * because the checks need that page on screen. Clicks are read back from the list of opened
 * targets that the fixture's shell keeps.
 */
#include "support/TestSupport.h"

#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::TempFolder;

// Returns void because ASSERT_TRUE leaves the function with a plain return. Tab index 3 is the
// fourth tab, and a real click on it also proves that the tab brings up Frame3.
void showAboutPage(Form1& form) {
    QTabBar* bar = form.TabStrip1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    ASSERT_TRUE(form.Frame3->isVisible());
}

QPoint centreOf(QWidget* w) {
    return w->rect().center();
}

// A point of the frame's own surface, clear of every control inside it.
QPoint frameSurface(Frame* frame) {
    // Scans upwards from the bottom row, left to right, staying 3 pixels off the edges, and takes
    // the first point where childAt finds no control. A found point has x of at least 3, so the
    // null point returned at the end can only mean that nothing was free.
    for (int y = frame->height() - 3; y > 10; --y)
        for (int x = 3; x < frame->width() - 3; ++x)
            if (!frame->childAt(QPoint(x, y)))
                return QPoint(x, y);
    return {};
}

bool isReservedExampleDomain(const QString& host) {
    for (const char* domain : {"example.org", "example.com", "example.net"})
        if (host == QLatin1String(domain) || host.endsWith(u'.' + QLatin1String(domain)))
            return true;
    return false;
}

TEST(AboutPage, ShowsTheProductAndNeutralMakerDetails) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showAboutPage(f.form());
    EXPECT_EQ(f->Label11->text(), "Tavelo 3.05");
    EXPECT_EQ(f->Label18->text(), "BETA");
    EXPECT_TRUE(f->Label18->font().bold());
    EXPECT_EQ(f->Label12->text(), "(Build 0916)");
    EXPECT_EQ(f->Label13->text(), "Developed by");
    EXPECT_FALSE(f->Label14->text().isEmpty());
    EXPECT_FALSE(f->Label15->text().isEmpty());
    // Under the reserved example domains, never a real company's.
    const QString address = f->Label17->text();
    ASSERT_TRUE(address.contains(u'@'));
    EXPECT_TRUE(isReservedExampleDomain(address.section(u'@', 1))) << address.toStdString();
    // QUrl finds a host only when the text carries a scheme: a bare "example.org" parses as a
    // path, leaves the host empty and fails here.
    EXPECT_TRUE(isReservedExampleDomain(QUrl(f->Label16->text()).host()))
        << f->Label16->text().toStdString();
    for (QLabel* label :
         std::initializer_list<QLabel*>{f->Label11, f->Label18, f->Label12, f->Label13, f->Label14,
                                        f->Label17, f->Label15, f->Label16})
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
}

TEST(AboutLinks, HandTheirTargetsToTheShellAndChangeNothingElse) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showAboutPage(f.form());
    const QString status = f->status->text();
    QTest::mouseClick(f->Label16, Qt::LeftButton, {}, centreOf(f->Label16));
    QTest::mouseClick(f->Label17, Qt::LeftButton, {}, centreOf(f->Label17));
    // Must stop the test on a wrong count, since the next two lines index the list. Its order is
    // the order of the clicks.
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0], f->Label16->text());
    EXPECT_EQ(f.shell.opened[1], QStringLiteral("mailto:") + f->Label17->text());
    EXPECT_EQ(f->status->text(), status);
    EXPECT_TRUE(f->Frame3->isVisible());

    // Other buttons and a press dragged off the link open nothing.
    f.shell.opened.clear();
    QTest::mouseClick(f->Label16, Qt::RightButton, {}, centreOf(f->Label16));
    QTest::mousePress(f->Label17, Qt::LeftButton, {}, centreOf(f->Label17));
    QTest::mouseRelease(f->Label17, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(f.shell.opened.empty());
}

// The steps build on each other: each one starts from the colours the previous one left, so their
// order matters.
TEST(AboutLinks, TurnBlueUnderThePointerAndBackOverTheFrameSurface) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showAboutPage(f.form());
    const QColor rest = Form1::linkRestColor();
    const QColor blue(0, 0, 255);
    ASSERT_EQ(rest, QApplication::palette().color(QPalette::Shadow));
    EXPECT_EQ(f->Label16->textColor(), rest);
    EXPECT_EQ(f->Label17->textColor(), rest);

    QTest::mouseMove(f->Label16, centreOf(f->Label16));
    EXPECT_EQ(f->Label16->textColor(), blue);
    EXPECT_EQ(f->Label17->textColor(), rest);
    // Straight from one link onto the other: both blue.
    QTest::mouseMove(f->Label17, centreOf(f->Label17));
    EXPECT_EQ(f->Label16->textColor(), blue);
    EXPECT_EQ(f->Label17->textColor(), blue);

    // Over a plain label of the frame: not the frame's own surface, nothing changes.
    QTest::mouseMove(f->Label13, centreOf(f->Label13));
    EXPECT_EQ(f->Label16->textColor(), blue);

    // Left out of the frame, onto the tab strip: still blue, also while the page is away.
    QTest::mouseMove(f->TabStrip1->tabBar(), f->TabStrip1->tabBar()->tabRect(0).center());
    f->TabStrip1->setCurrentIndex(2);
    // Back to the page under test, because frameSurface and the last move need the frame shown.
    f->TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(f->Label16->textColor(), blue);
    EXPECT_EQ(f->Label17->textColor(), blue);

    const QPoint surface = frameSurface(f->Frame3);
    ASSERT_FALSE(surface.isNull());
    QTest::mouseMove(f->Frame3, surface);
    EXPECT_EQ(f->Label16->textColor(), rest);
    EXPECT_EQ(f->Label17->textColor(), rest);
}

} // namespace
