// The window's looks (offscreen, which draws like a real display, with the real fonts), in
// English, in every shipped language and in a pseudo-language 40 % longer: the narrow font is
// found, the four tabs fit the strip, and on every page and in both modes each caption fits its
// box without running into another control, and a path too long for its label gives way in its
// middle. A caption of the pseudo-language may give way in its middle, with the whole text in
// its tooltip and accessible name; the shipped ones fit whole.
#include "support/Languages.h"
#include "support/TestSupport.h"
#include "window/Texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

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

// A caption that gave way keeps its whole text in its tooltip and its accessible name.
QString shortenedWithoutWhole(QWidget* w, const QString& shown) {
    if (!shown.contains(QChar(0x2026)))
        return {};
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    if (w->toolTip().isEmpty() || w->toolTip().size() <= shown.size() - 1 || name != w->toolTip())
        return QStringLiteral("shortened to \"%1\" with tooltip \"%2\" and accessible name \"%3\"")
            .arg(shown, w->toolTip(), name);
    return {};
}

// The height of one line of `text` in `font`, with the fallback fonts its characters take: a
// Chinese text is set in a font taller than the window's own.
int lineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(QString(text).remove(QLatin1Char('&')), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return int(std::ceil(line.height()));
}

// Why `w` does not show its caption whole (blanks at the end are no ink), or an empty text.
QString clipped(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text().trimmed();
        if (text.isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (const QString why = shortenedWithoutWhole(label, text); !why.isEmpty())
            return why;
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("wrapped text needs %1 px of height, has %2")
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return {};
        }
        const int width = label->fontMetrics().horizontalAdvance(text) + label->indent();
        const int height = lineHeight(label->font(), text);
        if (width > box.width() || height > box.height())
            return QStringLiteral("text needs %1 x %2 px, box %3 x %4")
                .arg(width)
                .arg(height)
                .arg(box.width())
                .arg(box.height());
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (const QString why = shortenedWithoutWhole(button, text); !why.isEmpty())
            return why;
        const int width = button->fontMetrics().horizontalAdvance(text) + 8;
        if (!text.isEmpty() && width > button->width())
            return QStringLiteral("caption needs %1 px, button %2").arg(width).arg(button->width());
        return {};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        if (const QString why = shortenedWithoutWhole(frame, frame->title()); !why.isEmpty())
            return why;
        const int width = frame->fontMetrics().horizontalAdvance(frame->title()) + 16;
        if (width > frame->width())
            return QStringLiteral("title needs %1 px, frame %2").arg(width).arg(frame->width());
        // The style paints the title inside its label's rectangle and cuts what is outside.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        const int height = lineHeight(frame->font(), frame->title());
        if (!frame->title().isEmpty() && height > title.height())
            return QStringLiteral("title needs %1 px of height, has %2")
                .arg(height)
                .arg(title.height());
    }
    return {};
}

QString captionOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        return frame->title();
    return {};
}

bool shipped(const std::string& language) {
    return language != "pseudo";
}

// The style's room for the text of tab `i`, as the tab bar paints it.
QRect tabTextRoom(const QTabBar* bar, int i) {
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = bar->tabRect(i);
    option.shape = bar->shape();
    option.text = bar->tabText(i);
    if (i == bar->currentIndex())
        option.state |= QStyle::State_Selected;
    return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
}

// What the tab bar shows of tab `i`'s caption: the caption, or the caption shortened to its room.
QString shownTabText(const QTabBar* bar, int i) {
    return bar->fontMetrics().elidedText(bar->tabText(i), bar->elideMode(),
                                         tabTextRoom(bar, i).width(), Qt::TextShowMnemonic);
}

class Looks : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        language = std::make_unique<test::Language>(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(language->installed()) << "no translation for " << GetParam();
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
            // A shipped translation is written to fit: nothing of it gives way.
            if (shipped(GetParam())) {
                EXPECT_FALSE(captionOf(w).contains(QChar(0x2026)))
                    << page.toStdString() << ": " << w->objectName().toStdString() << " "
                    << captionOf(w).toStdString();
            }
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

    void TearDown() override {
        fixture.reset();
        language.reset();
    }

    std::unique_ptr<test::Language> language;
    TempFolder folder;
    std::unique_ptr<FormFixture> fixture;
};

TEST_P(Looks, TheNarrowFontIsInstalled) {
    EXPECT_EQ(QFontInfo(form().font()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(form().status->font()).family(), "DejaVu Sans");
}

TEST_P(Looks, AllFourTabsAreWholeInTheStrip) {
    const QTabBar* bar = form().TabStrip1->tabBar();
    ASSERT_EQ(bar->count(), 4);
    for (const int current : {0, 1, 2, 3}) {
        form().TabStrip1->setCurrentIndex(current);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i).translated(bar->pos());
            EXPECT_TRUE(QRect(QPoint(), form().TabStrip1->size()).contains(tab))
                << "tab " << i << " ends at " << tab.right();
            // A shipped caption is shown whole, as the tab bar paints it: in the room its style
            // leaves for the text of the tab as it is laid out in the strip (the tab bar gives
            // way where the captions' room is short, which its tab rectangles do not show).
            if (shipped(GetParam())) {
                const QString text = bar->tabText(i);
                const QRect room = tabTextRoom(bar, i);
                const int width =
                    bar->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
                EXPECT_TRUE(shownTabText(bar, i) == text && width <= room.width())
                    << "tab " << i << " " << text.toStdString() << " shown as "
                    << shownTabText(bar, i).toStdString() << " ("
                    << (current == i ? "current" : "not current") << ") needs " << width
                    << " px, has " << room.width();
            }
        }
    }
}

TEST_P(Looks, EveryPageShowsEachCaptionWholeAndApart) {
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

TEST_P(Looks, CaptionsThatChangeStillFit) {
    // The filter's name in keyword mode, the Setting page's feedback texts, a large count.
    form().TabStrip1->setCurrentIndex(0);
    if (!form().Frame7->isVisible())
        form().Label40_Click();
    EXPECT_EQ(form().Label9->text(), Texts::KeywordCaption.toString());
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

INSTANTIATE_TEST_SUITE_P(Languages, Looks,
                         ::testing::Values("en", "de", "fr", "es", "pt_BR", "zh_CN", "pseudo"),
                         [](const auto& info) { return std::string(info.param); });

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

namespace {

// A dark desktop's palette, as a dark GTK or KDE theme gives it to Qt.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x55));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x35, 0x84, 0xe4));
    return p;
}

// The application's palette for the life of a test.
struct PaletteScope {
    explicit PaletteScope(const QPalette& palette)
        : before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(before); }
    QPalette before;
};

} // namespace

// On a light palette the links keep their own colours (the dark shadow at rest, pure blue under
// the pointer); on a dark one every colour the window sets itself reads on what is behind it,
// and a palette that changes while the window is open (the desktop turned dark) is followed.
TEST(Colours, TheWindowsOwnReadOnALightAndADarkPalette) {
    const QPalette light = QApplication::palette();
    for (const bool changeWhileOpen : {false, true}) {
        SCOPED_TRACE(changeWhileOpen ? "turned dark while open" : "dark from the start");
        std::optional<PaletteScope> dark;
        if (!changeWhileOpen)
            dark.emplace(darkPalette());
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        if (changeWhileOpen) {
            EXPECT_EQ(f->Label16->textColor(), light.color(QPalette::Shadow));
            EXPECT_EQ(Form1::linkHoverColor(), QColor(0, 0, 255));
            dark.emplace(darkPalette());
        }
        const QColor window = darkPalette().color(QPalette::Window);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Legibility::contrast(f->Label16->textColor(), window) >= 4.5; }, 5000));
        for (LinkLabel* l : {f->Label40, f->Label41, f->Label16, f->Label17})
            EXPECT_GE(Legibility::contrast(l->textColor(), window), 4.5)
                << l->objectName().toStdString();
        f->Label16_MouseMove();
        EXPECT_GE(Legibility::contrast(f->Label16->textColor(), window), 4.5);
        // The From box looks like a button, and its text reads on it.
        const QPalette from = f->OneRenameFrom->palette();
        EXPECT_EQ(from.color(QPalette::Base), darkPalette().color(QPalette::Button));
        EXPECT_GE(Legibility::contrast(from.color(QPalette::Text), from.color(QPalette::Base)),
                  4.5);
        // The keyword frame's cover is as dark as the page it covers.
        EXPECT_LT(Legibility::contrast(f->Frame7->palette().color(QPalette::Window), window), 2.0);
    }
}
