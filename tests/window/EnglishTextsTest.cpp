// The English texts, the program's own, byte for byte: every text the window shows with no
// translation of Tavelo's loaded (its texts, each control's caption, tooltip and accessible
// name and description, the tabs, the menu, the questions it asks) against the list kept in
// english-texts.txt beside this file. A change to an English source text, or a translation
// call that alters one, fails here. Where the list differs, the texts as they are now are
// written to english-texts.actual.txt in the test's working folder (see docs/translations.md).
#include "support/TestSupport.h"
#include "window/Texts.h"
#include "window/Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {
using test::FormFixture;
using test::TempFolder;

// `text` quoted, so that blanks at either end show; a backslash, a quote and the control
// characters escaped, everything else as its UTF-8 bytes.
std::string quoted(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

class EnglishTexts {
public:
    explicit EnglishTexts(const QString& startFolder)
        : startFolder_(startFolder) {}

    void add(const std::string& where, const QString& text) {
        if (text.isEmpty())
            return;
        // The start folder is a temporary one, another each run.
        lines.push_back(where + ' ' + quoted(QString(text).replace(startFolder_, "<folder>")));
    }

    // What a screen reader reads of `iface`, and of its children that are no widgets of their
    // own (the tabs of a tab bar); an item view's rows are the folder's files, not texts.
    void addAccessible(const std::string& where, QAccessibleInterface* iface) {
        if (!iface)
            return;
        add(where + " accessible name", iface->text(QAccessible::Name));
        add(where + " accessible description", iface->text(QAccessible::Description));
        if (qobject_cast<QAbstractItemView*>(iface->object()) ||
            qobject_cast<QComboBox*>(iface->object()))
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (child && !child->object())
                addAccessible(where + " item " + std::to_string(i), child);
        }
    }

    void addWidget(QWidget* w) {
        const std::string name = w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w))
            add(name + " text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(name + " text", button->text());
        if (auto* frame = qobject_cast<QGroupBox*>(w))
            add(name + " title", frame->title());
        if (auto* box = qobject_cast<QLineEdit*>(w))
            add(name + " text", box->text());
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(name + " tab " + std::to_string(i), tabs->tabText(i));
                add(name + " tab " + std::to_string(i) + " tooltip", tabs->tabToolTip(i));
            }
            addAccessible(name + " tab bar", QAccessible::queryAccessibleInterface(tabs->tabBar()));
        }
        if (auto* menu = qobject_cast<QMenu*>(w))
            for (QAction* action : menu->actions())
                add(name + " item " + action->objectName().toStdString(), action->text());
        add(name + " tooltip", w->toolTip());
        add(name + " what's this", w->whatsThis());
        add(name + " status tip", w->statusTip());
        addAccessible(name, QAccessible::queryAccessibleInterface(w));
    }

    std::vector<std::string> lines;

private:
    QString startFolder_;
};

std::vector<std::string> committedList() {
    QFile file(QStringLiteral(TAVELO_ENGLISH_TEXTS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

TEST(EnglishTexts, AreTheCommittedOnesByteForByte) {
    // What an English desktop loads: Qt's translation where there is one, none of Tavelo's.
    Translations english(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_FALSE(english.ownFound());
    Texts::Text::translateAll();

    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    EnglishTexts texts(folder.path());

    // The texts the window writes while it runs, in the order of their English words: the
    // order of their declarations is not kept.
    std::vector<std::string> constants;
    Texts::Text::forEach(
        [&](const Texts::Text& text) { constants.push_back("Texts " + quoted(text.toString())); });
    std::sort(constants.begin(), constants.end());
    texts.lines = constants;

    texts.add("Form1 title", f->windowTitle());
    texts.addAccessible("Form1", QAccessible::queryAccessibleInterface(&f.form()));
    std::vector<QWidget*> controls;
    for (QWidget* w : f->findChildren<QWidget*>())
        // The window's own controls; not those Qt makes inside its own (a tab bar's scroll
        // buttons), whose texts are Qt's.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            !qobject_cast<QTabBar*>(w->parentWidget()))
            controls.push_back(w);
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
    for (QWidget* w : controls)
        texts.addWidget(w);

    // The questions, with the words of each kind and number.
    texts.add("question delete batch", Texts::deleteBatchQuestion(QStringLiteral("txt")));
    for (const bool renames : {true, false})
        for (const bool interrupted : {false, true})
            for (const int files : {1, 2})
                texts.add("question undo " + std::string(renames ? "rename" : "delete") +
                              (interrupted ? " interrupted " : " ") + std::to_string(files),
                          Texts::undoJournalQuestion(renames, interrupted, files,
                                                     QStringLiteral("/home/ann/scans"),
                                                     QStringLiteral("2026-03-01 10:15")));
    for (const bool renames : {true, false})
        for (const bool interrupted : {false, true})
            texts.add("question redo " + std::string(renames ? "rename" : "delete") +
                          (interrupted ? " interrupted" : ""),
                      Texts::redoJournalQuestion(renames, interrupted, 2,
                                                 QStringLiteral("/home/ann/scans"),
                                                 QStringLiteral("2026-03-01 10:15")));
    // The status line's menu, its count as an English desktop writes numbers.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const bool redo : {false, true})
        for (const bool renames : {true, false})
            for (const int files : {1, 1200})
                texts.add("menu " + std::string(redo ? "redo " : "undo ") +
                              (renames ? "rename " : "delete ") + std::to_string(files),
                          Texts::historyEntry(redo, renames, files, QStringLiteral("Photos"),
                                              QStringLiteral("12:03")));
    QLocale::setDefault(locale);
    for (const int cannot : {1, 2})
        for (const int others : {1, 3})
            texts.add("question rename the others " + std::to_string(cannot) + " " +
                          std::to_string(others),
                      Texts::renameTheOthersQuestion(cannot, cannot + others,
                                                     QStringLiteral("<why>"), others));
    texts.add("row preview", Texts::renamePreview(QStringLiteral("a.txt"), QStringLiteral("a.md")));

    const std::vector<std::string> committed = committedList();
    if (texts.lines == committed)
        return;
    QFile actual(QStringLiteral("english-texts.actual.txt"));
    if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const std::string& line : texts.lines)
            actual.write(QByteArray::fromStdString(line + '\n'));
    const std::set<std::string> before(committed.begin(), committed.end());
    const std::set<std::string> now(texts.lines.begin(), texts.lines.end());
    std::string report;
    for (const std::string& line : committed)
        if (!now.count(line))
            report += "  was: " + line + '\n';
    for (const std::string& line : texts.lines)
        if (!before.count(line))
            report += "  now: " + line + '\n';
    ADD_FAILURE() << "the English texts differ from " << TAVELO_ENGLISH_TEXTS
                  << " (the texts as they are now: " << actual.fileName().toStdString()
                  << " in the test's folder)\n"
                  << (report.empty() ? std::string("  the same texts in another order\n") : report);
}

} // namespace
