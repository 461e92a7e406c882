/*
 * Puts the window back as it was last used and writes that state out again, both through the
 * settings store. Form1_Activate reads the folder, the texts and the check boxes, then leaves the
 * page and mode to RestoreLastSelection. SaveLastUsedValues writes the keys of LastLoginSection
 * that these two read. The check boxes come from SettingSection and are not saved here, as
 * settingok_Click writes them.
 */
#include "window/Form1.h"

#include "logging/Logging.h"
#include "panels/Panels.h"
#include "settings/LastUsedValues.h"
#include "settings/SettingKeys.h"
#include "window/Conversions.h"

namespace {

QString stored(Form1& form, const QString& section, const QString& key) {
    return form.services().settings.GetSetting(QString::fromLatin1(Form1::SettingsApp), section,
                                               key);
}

// A stored check box value; anything but 0 or 1 leaves the box as it is.
void restoreCheck(Form1& form, QCheckBox* box, const QString& key) {
    if (const auto value =
            Conversions::toCheckValue(stored(form, SettingKeys::SettingSection, key)))
        box->setChecked(*value == 1);
}

} // namespace

// The results of setDrive and setPath are dropped, so a remembered drive or folder that is refused
// does not keep the other values from being restored.
void Form1::Form1_Activate() {
    using namespace SettingKeys;
    // A folder asked for on the command line stays: the remembered one is for plain starts.
    if (!startFolderGiven_) {
        (void)Drive1->setDrive(stored(*this, LastLoginSection, Lastdrive));
        (void)Dir1->setPath(stored(*this, LastLoginSection, LastDir));
    }
    Text1->setText(stored(*this, LastLoginSection, LastExtMass));
    Text5->setText(stored(*this, LastLoginSection, LastNormalMass));
    onefile_ext_text->setText(stored(*this, LastLoginSection, LastExtOne));
    restoreCheck(*this, Check1, MassFileDisplay);
    restoreCheck(*this, Check2, SingleFileDisplay);
    restoreCheck(*this, Check3, SingleFileDisplayOnly);
    Setting::RestoreLastSelection(*this);
}

void Form1::SaveLastUsedValues() {
    using namespace SettingKeys;
    const QString app = QString::fromLatin1(SettingsApp);
    SettingsStore& store = services_.settings;
    // Every key is attempted even when one fails: the program ends all the same.
    const auto save = [&](const QString& key, const QString& value) {
        if (!store.SaveSetting(app, LastLoginSection, key, value))
            qCWarning(lcSettings) << "could not save" << key << "on the way out";
    };
    save(Lastdrive, Drive1->Drive());
    save(LastDir, Dir1->Path());
    save(LastExtMass, Text1->text());
    save(LastNormalMass, Text5->text());
    save(LastExtOne, onefile_ext_text->text());
    save(LastSelection, CurrentSelection.text());
    save(LastSubSelection, CurrentSubSelection.text());
}

namespace Setting {

void RestoreLastSelection(Form1& form) {
    using namespace SettingKeys;
    // Only 1 opens the massive page; every other number, 0 included, opens the single page.
    const short selection =
        Conversions::toShortOrZero(stored(form, LastLoginSection, LastSelection));
    const QString subSelection = stored(form, LastLoginSection, LastSubSelection);
    // An empty value sets the mode to 0, a whole number is taken over, and anything else leaves
    // CurrentSubSelection as it was.
    if (subSelection.isEmpty())
        form.CurrentSubSelection = 0;
    else if (Conversions::toWholeNumber(subSelection))
        form.CurrentSubSelection = subSelection;
    // Until this function returns the tab strip emits no signals, so setCurrentIndex sets off no
    // handler of its own and the panel is shown once, by the direct call.
    const QSignalBlocker blocker(form.TabStrip1);
    if (selection == 1) {
        form.TabStrip1->setCurrentIndex(Form1::MassiveTab);
        ShowMassivePanel(form);
    } else {
        form.TabStrip1->setCurrentIndex(Form1::SingleTab);
        ShowSinglePanel(form);
    }
}

} // namespace Setting
