#include "window/Form1.h"

#include "window/Captions.h"
#include "window/Texts.h"
#include "window/Twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTabBar>

namespace {

// The last sentence of the Rename and Delete buttons' tooltips.
const char* const UndoHint = QT_TRANSLATE_NOOP(
    "Form1", "Ctrl+Z undoes the last rename or delete; pressed again, the ones before.");
// What a rename batch does before its first rename.
const char* const ClashHint = QT_TRANSLATE_NOOP(
    "Form1",
    "Every new name is checked first: when some files cannot get theirs (the name is taken, or "
    "two files would get it), nothing is renamed unless you answer Yes to renaming the others. "
    "With the file list shown, each row shows what Rename will do to it. ");

// Returns the widget with its own type, so that a caller can create, place and store it in one
// expression. The tab strip's 2535 twips come out as 169 px, that is 15 twips to a pixel.
template <class W> W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
    return widget;
}

// L may be any label class built from a text and a parent; the status line and Label5 use
// ElidingLabel, the others the default QLabel.
template <class L = QLabel>
L* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
         int height) {
    auto* l = place(new L(text, parent), left, top, width, height);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width, int height) {
    auto* b = place(new QPushButton(text, parent), left, top, width, height);
    b->setObjectName(QString::fromLatin1(name));
    // Qt turns this on by itself only for buttons inside a dialog. With it, Return or Enter
    // presses the button that has the focus, as Space does.
    b->setAutoDefault(true);
    return b;
}

TextBox* textBox(QWidget* parent, const char* name, const QString& text, QLabel* caption, int left,
                 int top, int width, int height) {
    auto* t = place(new TextBox(text, parent), left, top, width, height);
    t->setObjectName(QString::fromLatin1(name));
    // The caption may be null, and the box then has neither buddy nor accessible name. Otherwise
    // the caption's text is copied now: changing the caption later does not change the accessible
    // name.
    if (caption) {
        caption->setBuddy(t);
        t->setAccessibleName(caption->text());
    }
    return t;
}

// The box carries no text of its own: the separate label names it, so the caption must exist first
// and, unlike in textBox(), must not be null.
QCheckBox* checkBox(QWidget* parent, const char* name, QLabel* caption, bool checked, int left,
                    int top) {
    // 255 twips make a square of 17 px.
    auto* c = place(new QCheckBox(parent), left, top, 255, 255);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    caption->setBuddy(c);
    c->setAccessibleName(caption->text());
    return c;
}

Frame* frame(QWidget* parent, const char* name, const QString& title, int left, int top, int width,
             int height) {
    auto* f = place(new Frame(title, parent), left, top, width, height);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

LinkLabel* link(QWidget* parent, const char* name, const QString& text, int left, int top,
                int width, int height) {
    auto* l = place(new LinkLabel(text, parent), left, top, width, height);
    l->setObjectName(QString::fromLatin1(name));
    // The resting colour comes from Form1, so that whatever else colours links can go back to the
    // same one.
    l->setTextColor(Form1::linkRestColor());
    return l;
}

QFont fontOf(const QString& family, double points, bool bold = false) {
    QFont f(family);
    // Sizes such as 8.25 and 9.75 need the floating-point setter; setPointSize() takes whole
    // points only.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A label sized to its text, keeping its horizontal centre, never wider than its container.
void fitCentred(QLabel* l) {
    const int centre = l->geometry().center().x();
    // Leaving 4 px of the container free keeps the clamp below valid: its upper bound, container -
    // width - 2, is then never under its lower bound of 2. Label15 has a box at 24 px, 98 px wide,
    // so its centre is 72; in the 153 px frame a text of 160 px is cut to 149, its left edge comes
    // out as 72 - 74 = -2 and is moved to 2.
    const int width = std::min(l->sizeHint().width(), l->parentWidget()->width() - 4);
    int left = centre - width / 2;
    left = std::clamp(left, 2, l->parentWidget()->width() - width - 2);
    l->setGeometry(left, l->y(), width, std::max(l->height(), l->sizeHint().height()));
}

// A label sized to its text from its left edge.
void fitFromLeft(QLabel* l) {
    // Unlike widenToText(), this also narrows a box that is wider than its text. The right edge
    // stops 2 px short of the container: Label16, at 16 px in a 153 px frame, gets at most 135 px.
    // The height only ever grows.
    const int width = std::min(l->sizeHint().width(), l->parentWidget()->width() - l->x() - 2);
    l->setGeometry(l->x(), l->y(), width, std::max(l->height(), l->sizeHint().height()));
}

// The tab strip is narrow (169 px for four tabs): the same tabs as the window's style, with less
// space around each caption. A style sheet would do it too, but it turns the tabs flat.
class CompactTabStyle : public QProxyStyle {
public:
    // The proxy takes ownership of `base`, so it must be given a style of its own and not the
    // application's shared one.
    explicit CompactTabStyle(QStyle* base)
        : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // The horizontal space around a tab's caption is the only metric changed; the rest comes
        // from the base style.
        if (metric == PM_TabBarTabHSpace)
            return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The classic frames' style, whose caption has the height of its line: a Chinese caption is set
// in a fallback font taller than the window's, and the style would cut the foot of its glyphs at
// the window's font's height.
class FrameTitleStyle : public QProxyStyle {
public:
    explicit FrameTitleStyle(QStyle* base)
        : QProxyStyle(base) {}
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_GroupBox && part == SC_GroupBoxLabel && widget)
            if (const auto* frame = qstyleoption_cast<const QStyleOptionGroupBox*>(option))
                r.setHeight(
                    std::max(r.height(), Captions::lineHeight(widget->font(), frame->text)));
        return r;
    }
};

void compactTabs(QTabWidget* tabs) {
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    auto* style = new CompactTabStyle(base);
    style->setParent(tabs);
    tabs->tabBar()->setStyle(style);
    tabs->tabBar()->setUsesScrollButtons(false);
}

// A label widened to its text when the text is longer than its box, up to `right` (in twips, in
// its container), so that no caption is cut.
void widenToText(QLabel* l, int right) {
    // The limit is applied last and wins even over the present width, so `right` must lie beyond
    // the box. For Label10 it is 103 - 16 = 87 px: the 73 px box can grow by 14 px and still ends
    // before Label3 at 104 px.
    const int limit = Twips::toPixels(right) - l->x();
    const int width = std::min(std::max(l->width(), l->sizeHint().width()), limit);
    l->resize(width, l->height());
}

// A word-wrapped label made tall enough for its lines, down to `bottom` (in twips).
void growToWrappedText(QLabel* l, int bottom) {
    const int limit = Twips::toPixels(bottom) - l->y();
    // Word wrap has to be on already, or the height measured is not that of the wrapped lines. The
    // box never shrinks unless it already reaches past `bottom`.
    const int height = std::min(std::max(l->height(), l->heightForWidth(l->width())), limit);
    l->resize(l->width(), height);
}

// A centred label whose text changes while the program runs: as wide as its container allows
// around its centre, so that each of its texts stays whole.
void widenAroundCentre(QLabel* l) {
    const int centre = l->geometry().center().x();
    // The nearer side of the container decides, less 2 px of margin, so the box stays symmetrical.
    // Label26 has its centre at 82 px in a 153 px frame: min(82, 71) - 2 = 69, which gives a box
    // from 13 px, 138 px wide.
    const int half = std::min(centre, l->parentWidget()->width() - centre) - 2;
    l->setGeometry(centre - half, l->y(), 2 * half, l->height());
}

// A one-line label made as tall as the line of each of its texts needs, around its middle: a
// Chinese text is set in a fallback font taller than the window's.
void heightenAroundMiddle(QLabel* l, std::initializer_list<QString> texts) {
    int height = l->height();
    for (const QString& text : texts)
        height = std::max(height, Captions::lineHeight(l->font(), text));
    l->setGeometry(l->x(), l->y() - (height - l->height()) / 2, l->width(), height);
}

// The colour of the tab strip's page area, which shows through the frames placed above it.
QColor paneColour(QTabWidget* tabs) {
    // grab() paints the tab widget and its children only. The frames are its siblings, not its
    // children, so they are not in the picture and the middle pixel is the bare page.
    const QImage picture = tabs->grab().toImage();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

void Form1::createControls() {
    const QString sans = QStringLiteral("Liberation Sans");
    setFont(fontOf(sans, 8));
    const QFont counterFont = fontOf(sans, 9.75);

    Label1 = label(this, "Label1", tr("Current Path: "), 240, 120, 975, 255);
    // The path ends 4 px before the Hide button, which its design width of 2895 would run under;
    // a longer path gives way in its middle, and its tooltip holds it whole.
    Label2 = label<ElidingLabel>(this, "Label2", QString(), 1200, 120, 2580, 255);
    // "Current Path: " ends where the path begins: keep a small gap before the path.
    Label2->setContentsMargins(3, 0, 0, 0);
    Label2->setWholeTextTip(true);
    Drive1 = place(new DriveList(services_.volumes, this), 240, 360, 2775, 315);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(tr("Volume"));
    Dir1 = place(new DirTree(services_.fileSystem, services_.volumes, this), 240, 720, 2775, 1665);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(tr("Folders"));
    File1 = place(new FileList(services_.fileSystem, this), 240, 2520, 2775, 1650);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(tr("Files"));
    File1->setPattern(QStringLiteral("*.prn"));
    File2 = place(new FileList(services_.fileSystem, this), 0, 2280, 1215, 870);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setVisible(false);
    Command16 = button(this, "Command16", tr("Hide"), 3840, 120, 855, 255);
    Command3 = button(this, "Command3", tr("Quit"), 4680, 120, 855, 255);

    TabStrip1 = place(new QTabWidget(this), 3120, 360, 2535, 3855);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    compactTabs(TabStrip1);
    // In the order of Form1::Tab.
    for (const QString& caption :
         {tr("&Massive"), tr("&Single"), tr("Setting", "page tab"), tr("&About")})
        TabStrip1->addTab(new QWidget, caption);
    Captions::fitTabs(TabStrip1->tabBar(), TabStrip1->width());

    ProgressBar = place(new FloatProgressBar(this), 3120, 4200, 2535, 135);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(tr("Progress"));
    status = label<StatusLine>(this, "status", QStringLiteral("Status"), 240, 4320, 5415, 255);
    status->setAlignment(Qt::AlignCenter);
    status->setFont(fontOf(QStringLiteral("DejaVu Sans"), 8.25));

    Frame2 = frame(this, "Frame2", tr("Details"), 3240, 960, 2295, 855);
    Frame1 = frame(this, "Frame1", tr("Rename Files' Extension"), 3240, 1920, 2295, 2175);
    Frame4 = frame(this, "Frame4", tr("Rename Single File"), 3240, 960, 2295, 3135);
    Frame5 = frame(this, "Frame5", tr("Setting", "frame title"), 3240, 960, 2295, 3135);
    Frame3 = frame(this, "Frame3", QString(), 3240, 960, 2295, 3135);

    Label9 = label(Frame2, "Label9", Texts::FilesCaption, 240, 240, 615, 255);
    // Also shows the keyword caption, longer than its box: it may grow up to the filter beside
    // it.
    Label9->resize(Twips::toPixels(1455 - 240), Label9->height());
    Label5 = label<ElidingLabel>(Frame2, "Label5", QStringLiteral("label5"), 1560, 240, 615, 255);
    Label5->setFont(counterFont);
    Label10 = label(Frame2, "Label10", tr("Number of Files"), 240, 480, 1095, 255);
    widenToText(Label10, 1545);
    Label3 = label(Frame2, "Label3", QStringLiteral("Label3"), 1560, 480, 615, 255);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(counterFont);

    Label33 = label(Frame1, "Label33", Texts::ExtensionModeInstruction, 240, 240, 1935, 495);
    Label33->setWordWrap(true);
    Label6 = label(Frame1, "Label6", tr("From Extension"), 120, 840, 1215, 255);
    Text1 = textBox(Frame1, "Text1", QStringLiteral("*"), Label6, 1440, 840, 735, 285);
    Label8 = label(Frame1, "Label8", tr("To Extension"), 120, 1200, 1095, 255);
    Text2 = textBox(Frame1, "Text2", QString(), Label8, 1440, 1200, 735, 285);
    Command7 = button(Frame1, "Command7", tr("Delete"), 240, 1560, 855, 255);
    Command1 = button(Frame1, "Command1", tr("Rename"), 1320, 1560, 855, 255);
    Command7->setToolTip(tr("Moves the listed files to the Trash. ") + tr(UndoHint));
    Command1->setToolTip(tr("Renames the listed files. ") + tr(ClashHint) + tr(UndoHint));
    Label40 = link(Frame1, "Label40", tr("Change to Normal Mode"), 240, 1920, 1815, 255);

    Frame7 = frame(Frame1, "Frame7", tr("Rename Massive Files"), 0, 0, 2295, 2175);
    // Opaque, since it covers Frame1's own controls, in the colour of the page area around it
    // (followPalette()).
    Frame7->setAutoFillBackground(true);
    Label31 = label(Frame7, "Label31", Texts::KeywordModeInstruction, 120, 240, 2055, 615);
    Label31->setWordWrap(true);
    Label38 = label(Frame7, "Label38", tr("From", "keyword"), 240, 960, 615, 255);
    Text5 = textBox(Frame7, "Text5", QString(), Label38, 840, 960, 1335, 285);
    Label39 = label(Frame7, "Label39", tr("To", "keyword"), 240, 1320, 375, 255);
    Text6 = textBox(Frame7, "Text6", QString(), Label39, 840, 1320, 1335, 285);
    Command8 = button(Frame7, "Command8", tr("Rename"), 1200, 1680, 975, 255);
    Command8->setToolTip(tr("Renames the listed files. ") + tr(ClashHint) + tr(UndoHint));
    Label41 = link(Frame7, "Label41", tr("Change to Extension Mode"), 120, 1920, 2055, 255);
    Frame7->raise();

    Label22 = label(Frame4, "Label22", tr("Number of Files"), 120, 240, 1215, 255);
    // Right-aligned and widened to the left, so that a count of several digits stays whole.
    Label23 = label(Frame4, "Label23", QStringLiteral("No."), 1380, 240, 795, 255);
    Label23->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label23->setFont(counterFont);
    Label21 = label(Frame4, "Label21", tr("Search Extension"), 120, 600, 1335, 255);
    onefile_ext_text =
        textBox(Frame4, "onefile_ext_text", QStringLiteral("Text5"), Label21, 1560, 600, 615, 285);
    Label35 = label(Frame4, "Label35", tr("Choose the file you want to rename from the file list"),
                    120, 960, 1935, 375);
    Label35->setAlignment(Qt::AlignCenter);
    Label35->setWordWrap(true);
    growToWrappedText(Label35, 1440);
    Label19 = label(Frame4, "Label19", tr("From"), 120, 1440, 345, 195);
    fitFromLeft(Label19);
    OneRenameFrom = textBox(Frame4, "OneRenameFrom", QString(), Label19, 120, 1680, 2055, 285);
    OneRenameFrom->setToolTip(tr("Source Filename"));
    Label20 = label(Frame4, "Label20", tr("To"), 120, 2040, 195, 195);
    fitFromLeft(Label20);
    OneRenameTo = textBox(Frame4, "OneRenameTo", QString(), Label20, 120, 2280, 2055, 285);
    OneRenameTo->setToolTip(tr("Destination Filename"));
    Command6 = button(Frame4, "Command6", tr("Delete"), 120, 2760, 855, 255);
    singlefileok = button(Frame4, "singlefileok", tr("Rename"), 1320, 2760, 855, 255);
    Command6->setToolTip(tr("Moves the file to the Trash. ") + tr(UndoHint));
    singlefileok->setToolTip(tr("Renames the file. ") + tr(UndoHint));

    Label24 = label(Frame5, "Label24", tr("Display Files in Massive Mode"), 240, 720, 1215, 495);
    Label24->setWordWrap(true);
    Check1 = checkBox(Frame5, "Check1", Label24, false, 1800, 840);
    Label25 = label(Frame5, "Label25", tr("Display Files in Single Mode"), 240, 1320, 1215, 375);
    Label25->setWordWrap(true);
    growToWrappedText(Label25, 1920);
    Check2 = checkBox(Frame5, "Check2", Label25, true, 1800, 1440);
    Label27 =
        label(Frame5, "Label27", tr("Disable Directory in Single Mode"), 240, 1920, 1335, 495);
    Label27->setWordWrap(true);
    Check3 = checkBox(Frame5, "Check3", Label27, false, 1800, 2040);
    reset_setting = button(Frame5, "reset_setting", tr("Default"), 240, 2520, 855, 255);
    settingok = button(Frame5, "settingok", tr("Save"), 1200, 2520, 855, 255);
    settingok->setDefault(true);
    Label26 = label(Frame5, "Label26", tr("Setting Saved."), 720, 2880, 1050, 195);
    Label26->setAlignment(Qt::AlignCenter);
    // It shows the Setting page's feedback texts, the longest "Default setting loaded...".
    widenAroundCentre(Label26);
    heightenAroundMiddle(Label26, {Label26->text(), Texts::SettingSaved, Texts::SettingSaveFailed,
                                   Texts::DefaultSettingLoaded});
    Label26->setVisible(false);

    Label11 = label(Frame3, "Label11", QStringLiteral("Tavelo 3.05"), 480, 120, 1335, 240);
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setFont(counterFont);
    fitCentred(Label11);
    Label18 = label(Frame3, "Label18", QStringLiteral("BETA"), 240, 360, 735, 300);
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setFont(fontOf(sans, 12, true));
    fitCentred(Label18);
    Label12 =
        label(Frame3, "Label12", tr("(Build %1)").arg(QStringLiteral("0916")), 1200, 360, 855, 195);
    Label12->setAlignment(Qt::AlignCenter);
    fitCentred(Label12);
    Label13 = label(Frame3, "Label13", tr("Developed by"), 360, 1440, 1095, 255);
    Label14 = label(Frame3, "Label14", MakerName, 360, 1680, 1605, 495);
    Label14->setAlignment(Qt::AlignCenter);
    Label14->setWordWrap(true);
    Label17 = link(Frame3, "Label17", SupportAddress, 315, 2280, 1635, 195);
    Label17->setAlignment(Qt::AlignCenter);
    fitCentred(Label17);
    Label15 = label(Frame3, "Label15", CopyrightLine, 360, 2640, 1470, 195);
    // Longer than the space right of its place: centred on its box, it stays whole.
    fitCentred(Label15);
    Label16 = link(Frame3, "Label16", WebAddress, 240, 2880, 1800, 195);
    fitFromLeft(Label16);

    for (QWidget* w : findChildren<QWidget*>())
        Captions::fit(w);

    for (Frame* f : {Frame2, Frame1, Frame4, Frame5, Frame3})
        f->raise();
    // The controls sit close below each frame's top edge: a frame whose line runs through the
    // middle of its caption leaves them room, where the default style puts the line below it.
    if (QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"))) {
        auto* classic = new FrameTitleStyle(windows);
        classic->setParent(this);
        for (Frame* f : {Frame2, Frame1, Frame7, Frame4, Frame5, Frame3})
            f->setStyle(classic);
    }

    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    ppShow = ppMenu->addAction(QStringLiteral("Tavelo"));
    ppShow->setObjectName(QStringLiteral("ppShow"));
    ppz = ppMenu->addSeparator();
    ppz->setObjectName(QStringLiteral("ppz"));
    ppEnd = ppMenu->addAction(tr("Quit"));
    ppEnd->setObjectName(QStringLiteral("ppEnd"));
    // Also the icon's primary action where a panel draws the menu.
    ppMenu->setDefaultAction(ppShow);
    {
        QFont bold = ppShow->font();
        bold.setBold(true);
        ppShow->setFont(bold);
    }

    statusMenu = new QMenu(this);
    statusMenu->setObjectName(QStringLiteral("statusMenu"));
    statusUndo = statusMenu->addAction(QString());
    statusUndo->setObjectName(QStringLiteral("statusUndo"));
    statusRedo = statusMenu->addAction(QString());
    statusRedo->setObjectName(QStringLiteral("statusRedo"));
    // The window's keys, shown beside the entries only: Qt makes no shortcut of an action that
    // nothing but a popup menu holds, so the window's own shortcuts stay the only ones (two of
    // the same key would be ambiguous, and neither would run).
    statusUndo->setShortcut(undoKey());
    statusRedo->setShortcuts(redoKeys());
    for (QAction* entry : {statusUndo, statusRedo}) {
        entry->setShortcutContext(Qt::WidgetShortcut);
        entry->setShortcutVisibleInContextMenu(true);
    }
    followPalette();
}

void Form1::followPalette() {
    for (LinkLabel* l : {Label40, Label41, Label16, Label17})
        l->setTextColor(linkRestColor());
    QPalette cover = Frame7->palette();
    cover.setColor(QPalette::Window, paneColour(TabStrip1));
    Frame7->setPalette(cover);
    QPalette from = OneRenameFrom->palette();
    from.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    from.setColor(QPalette::Text, QApplication::palette().color(QPalette::ButtonText));
    OneRenameFrom->setPalette(from);
}
