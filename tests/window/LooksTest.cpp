// The window's looks (offscreen, which draws like a real display): the narrow font is found,
// the four tabs fit the strip, on every page each caption fits its box without running into
// another control, and a path too long for its label gives way in its middle.
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::FormFixture;
using test::TempFolder;

// The part of a control that shows ink: a label's text where its alignment puts it (empty when
// it holds none; a shortened text as it is painted), any other control's whole box. In the
// coordinates of its parent.
QRect inkRect(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label)
        return w->geometry();
    auto* eliding = qobject_cast<ElidingLabel*>(label);
    const QString text = (eliding ? eliding->shownText() : label->text()).trimmed();
    if (text.isEmpty())
        return {};
    QRect box = label->contentsRect().translated(label->pos());
    if (label->indent() > 0 && (label->alignment() & Qt::AlignLeft))
        box.setLeft(box.left() + label->indent());
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return label->fontMetrics().boundingRect(box, flags, text);
}

// Whether two controls' ink meets. The window puts some neighbours (Hide and Quit, the buttons
// and the tab strip, the tab strip and the progress bar) one pixel into each other.
bool meet(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

// Why `w` does not show its caption whole (blanks at the end are no ink), or an empty text.
QString clipped(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text().trimmed();
        if (text.isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("wrapped text needs %1 px of height, has %2")
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return {};
        }
        const int width = label->fontMetrics().horizontalAdvance(text) + label->indent();
        if (width > box.width() || label->fontMetrics().height() > box.height())
            return QStringLiteral("text needs %1 x %2 px, box %3 x %4")
                .arg(width)
                .arg(label->fontMetrics().height())
                .arg(box.width())
                .arg(box.height());
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = button->text().remove(QLatin1Char('&'));
        const int width = button->fontMetrics().horizontalAdvance(text) + 8;
        if (!text.isEmpty() && width > button->width())
            return QStringLiteral("caption needs %1 px, button %2").arg(width).arg(button->width());
        return {};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        const int width = frame->fontMetrics().horizontalAdvance(frame->title()) + 16;
        if (width > frame->width())
            return QStringLiteral("title needs %1 px, frame %2").arg(width).arg(frame->width());
    }
    return {};
}

class Looks : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("notes.txt");
        fixture = std::make_unique<FormFixture>(folder.path());
        fixture->start();
    }

    Form1& form() { return fixture->form(); }

    // Every shown control of `container` keeps its caption whole and its ink clear of the
    // others (a frame's controls are checked with the frame).
    void checkShownControls(QWidget* container, const QString& page) {
        std::vector<QWidget*> shown;
        for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            shown.push_back(w);
            const QString why = clipped(w);
            EXPECT_TRUE(why.isEmpty()) << page.toStdString() << ": "
                                       << w->objectName().toStdString() << " " << why.toStdString();
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // A frame holds its own controls; only the controls inside are compared.
                if (qobject_cast<QGroupBox*>(shown[i]) || qobject_cast<QGroupBox*>(shown[j]))
                    continue;
                EXPECT_FALSE(meet(inkRect(shown[i]), inkRect(shown[j])))
                    << page.toStdString() << ": " << shown[i]->objectName().toStdString()
                    << " runs into " << shown[j]->objectName().toStdString();
            }
        }
        for (auto* frame : container->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (frame->isVisible())
                checkShownControls(frame, page);
    }

    TempFolder folder;
    std::unique_ptr<FormFixture> fixture;
};

TEST_F(Looks, TheNarrowFontIsInstalled) {
    EXPECT_EQ(QFontInfo(form().font()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(form().status->font()).family(), "DejaVu Sans");
}

TEST_F(Looks, AllFourTabsAreWholeInTheStrip) {
    const QTabBar* bar = form().TabStrip1->tabBar();
    ASSERT_EQ(bar->count(), 4);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i).translated(bar->pos());
        EXPECT_TRUE(QRect(QPoint(), form().TabStrip1->size()).contains(tab))
            << "tab " << i << " ends at " << tab.right();
        const QString caption = bar->tabText(i).remove(QLatin1Char('&'));
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(caption), tab.width() - 4) << "tab " << i;
    }
}

TEST_F(Looks, EveryPageShowsEachCaptionWholeAndApart) {
    struct Page {
        const char* name;
        int tab;
        bool keywordMode;
    };
    for (const Page& page :
         {Page{"Massive, extension mode", 0, false}, Page{"Massive, keyword mode", 0, true},
          Page{"Single", 1, false}, Page{"Setting", 2, false}, Page{"About", 3, false}}) {
        form().TabStrip1->setCurrentIndex(page.tab);
        if (page.tab == 0 && form().Frame7->isVisible() != page.keywordMode) {
            if (page.keywordMode)
                form().Label40_Click();
            else
                form().Label41_Click();
        }
        ASSERT_EQ(form().Frame7->isVisible(), page.tab == 0 && page.keywordMode);
        checkShownControls(&form(), QString::fromLatin1(page.name));
    }
}

TEST_F(Looks, CaptionsThatChangeStillFit) {
    // The filter's name in keyword mode, the Setting page's feedback texts, a large count.
    form().TabStrip1->setCurrentIndex(0);
    if (!form().Frame7->isVisible())
        form().Label40_Click();
    EXPECT_EQ(form().Label9->text(), "Keyword");
    EXPECT_EQ(clipped(form().Label9), QString());

    form().TabStrip1->setCurrentIndex(2);
    form().settingok->click();
    EXPECT_EQ(clipped(form().Label26), QString()) << form().Label26->text().toStdString();
    form().reset_setting->click();
    EXPECT_EQ(clipped(form().Label26), QString()) << form().Label26->text().toStdString();

    for (QLabel* counter : {form().Label3, form().Label23}) {
        counter->setText(QStringLiteral("40000"));
        EXPECT_EQ(clipped(counter), QString()) << counter->objectName().toStdString();
    }
}

TEST(CurrentPath, ALongPathGivesWayInItsMiddleBeforeHideAndIsWholeInItsTip) {
    TempFolder root;
    struct Case {
        const char* name;
        QByteArray below; // folders under the temporary one
        bool shortened;
    };
    for (const Case& c : {Case{"a short path", "docs", false},
                          Case{"a long path",
                               "Projects of the year/Invoices and receipts of every supplier/"
                               "Scanned documents waiting to be renamed",
                               true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(root.path() + u'/' + QString::fromUtf8(c.below)));
        const QString path = root.path() + u'/' + QString::fromUtf8(c.below);
        FormFixture fixture(path);
        fixture.start();
        ElidingLabel* label = fixture->Label2;

        // The label keeps the whole path; only its painting is shortened.
        EXPECT_EQ(label->text(), path);
        const QString shown = label->shownText();
        ASSERT_EQ(shown != path, c.shortened) << shown.toStdString();
        if (c.shortened) {
            const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
            ASSERT_GT(ellipsis, 0) << shown.toStdString();
            EXPECT_TRUE(path.startsWith(shown.left(ellipsis))) << shown.toStdString();
            EXPECT_TRUE(path.endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
            EXPECT_GT(shown.size() - ellipsis - 1, 4) << "the end of the path is shown";
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        // Neither the label nor its ink reaches the Hide button.
        EXPECT_LT(label->geometry().right(), fixture->Command16->geometry().left());
        EXPECT_FALSE(meet(inkRect(label), fixture->Command16->geometry()));

        // Whoever cannot see it whole reads it whole: in the tip, and by its accessible name.
        EXPECT_EQ(label->toolTip(), c.shortened ? path : QString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), path);

        // What is painted is what shownText() says: the grabbed label has no ink past the
        // shown text's end, and some at its start.
        const QImage picture = label->grab().toImage();
        const QRect ink = inkRect(label).translated(-label->pos());
        const QColor background = picture.pixelColor(picture.width() - 1, 0);
        bool inkBeyond = false;
        bool inkWithin = false;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.pixelColor(x, y) != background)
                    (x > ink.right() + 1 ? inkBeyond : inkWithin) = true;
        EXPECT_TRUE(inkWithin);
        EXPECT_FALSE(inkBeyond) << "ink past x " << ink.right();
    }
}

} // namespace
