#include "panels/Panels.h"

#include "window/Captions.h"
#include "window/Conversions.h"
#include "window/Form1.h"
#include "window/Texts.h"
#include "window/Twips.h"

namespace {

// Heights and tops of the browser column, in twips.
constexpr int MassiveTreeHeight = 1665;
constexpr int SingleTreeHeight = 1650;
constexpr int FullColumnHeight = 3465;
constexpr int ListTopBelowTree = 2520;
constexpr int ListHeightBelowTree = 1650;
constexpr int ListTopInTreePlace = 720;

void setHeight(QWidget* w, int twips) {
    // Width and position stay in pixels as they are; only the height is converted from twips.
    w->resize(w->width(), Twips::toPixels(twips));
}

void setTopAndHeight(QWidget* w, int top, int height) {
    w->setGeometry(w->x(), Twips::toPixels(top), w->width(), Twips::toPixels(height));
}

// Without the file list the tree takes the whole column.
void showTreeAlone(Form1& form) {
    form.File1->setVisible(false);
    setHeight(form.Dir1, FullColumnHeight);
    form.Dir1->setVisible(true);
}

} // namespace

void Form1::TabStrip1_Click() {
    if (TabStrip1->currentIndex() == SingleTab)
        Setting::ShowSinglePanel(*this);
    if (TabStrip1->currentIndex() == MassiveTab)
        Setting::ShowMassivePanel(*this);
    if (TabStrip1->currentIndex() == AboutTab)
        Setting::ShowAboutPanel(*this);
    if (TabStrip1->currentIndex() == SettingTab)
        Setting::ShowSettingPanel(*this);
}

namespace Setting {

void ShowMassivePanel(Form1& form) {
    form.Frame1->setVisible(true);
    form.Frame2->setVisible(true);
    form.Frame3->setVisible(false);
    form.Frame4->setVisible(false);
    form.Frame5->setVisible(false);
    ApplyMassiveListLayout(form);
    form.CurrentSelection = 1;
    if (form.CurrentSubSelection.equalsOne()) {
        form.Frame7->setVisible(false);
        form.Frame1->setVisible(true);
        Captions::set(form.Label9, Texts::FilesCaption);
        // The filter, count and readiness rule of extension mode.
        form.Text1_Change();
    } else {
        form.Frame7->setVisible(true);
        Captions::set(form.Label9, Texts::KeywordCaption);
        // The filter, count and readiness rule of keyword mode.
        form.Text5_Change();
    }
}

void ShowSinglePanel(Form1& form) {
    form.Frame1->setVisible(false);
    form.Frame2->setVisible(false);
    form.Frame5->setVisible(false);
    form.Frame4->setVisible(true);
    form.Frame3->setVisible(false);
    ApplySingleListLayout(form);
    // The list is shared with the massive page, so its filter is set again from this page's own
    // extension field.
    form.File1->setPattern(Texts::extensionFilter(form.onefile_ext_text->text()));
    form.File1->Refresh();
    form.status->setText(Texts::SinglePageNotReady);
    form.CurrentSelection = 2;
}

void ShowSettingPanel(Form1& form) {
    form.Frame1->setVisible(false);
    form.Frame2->setVisible(false);
    form.Frame4->setVisible(false);
    form.Frame3->setVisible(false);
    form.Frame5->setVisible(true);
    form.Label26->setVisible(false);
}

void ShowAboutPanel(Form1& form) {
    form.Frame1->setVisible(false);
    form.Frame2->setVisible(false);
    form.Frame4->setVisible(false);
    form.Frame5->setVisible(false);
    form.Frame3->setVisible(true);
}

void ApplyMassiveListLayout(Form1& form) {
    if (form.Check1->isChecked()) {
        // Visibility is set along with the sizes because the single page may have hidden the tree
        // or the list.
        setHeight(form.Dir1, MassiveTreeHeight);
        setTopAndHeight(form.File1, ListTopBelowTree, ListHeightBelowTree);
        form.Dir1->setVisible(true);
        form.File1->setVisible(true);
    } else {
        showTreeAlone(form);
    }
}

void ApplySingleListLayout(Form1& form) {
    if (form.Check2->isChecked()) {
        setHeight(form.Dir1, SingleTreeHeight);
        form.Dir1->setVisible(true);
        form.File1->setVisible(true);
    } else {
        showTreeAlone(form);
    }
    // Comes after the Check2 branch because it overrides it: with Check3 on, the list stands alone
    // in the tree's place, whatever Check2 says. It then reaches from 720 to 4185 twips, against
    // 2520 to 4170 below the tree.
    if (form.Check3->isChecked()) {
        form.Dir1->setVisible(false);
        setTopAndHeight(form.File1, ListTopInTreePlace, FullColumnHeight);
        form.File1->setVisible(true);
    } else {
        // Also places a list that Check2 has hidden, without showing it.
        setTopAndHeight(form.File1, ListTopBelowTree, ListHeightBelowTree);
    }
}

} // namespace Setting
