/*
 * Stores the three setting check boxes as "1" or "0" and reports the outcome in Label26.
 * Form1_Activate reads these values back through restoreCheck, so the keys and the two digits must
 * stay the same in both places.
 */
#include "window/Form1.h"

#include "settings/SettingKeys.h"
#include "window/Captions.h"
#include "window/Texts.h"

void Form1::settingok_Click() {
    const QString app = QString::fromLatin1(SettingsApp);
    auto save = [&](const QString& key, QCheckBox* box) {
        return services_.settings.SaveSetting(app, SettingKeys::SettingSection, key,
                                              box->isChecked() ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
    };
    // Stops at the first failing write; the keys written before it stay written.
    if (save(SettingKeys::MassFileDisplay, Check1) &&
        save(SettingKeys::SingleFileDisplay, Check2) &&
        save(SettingKeys::SingleFileDisplayOnly, Check3)) {
        Label26->setVisible(true);
        Captions::set(Label26, Texts::SettingSaved);
    } else {
        Captions::set(Label26, Texts::SettingSaveFailed);
        Label26->setVisible(true);
    }
}

// Writes nothing to the store itself: the defaults outlast this run only once settingok_Click has
// saved them.
void Form1::reset_setting_Click() {
    Check1->setChecked(false);
    Check2->setChecked(true);
    Check3->setChecked(false);
    Captions::set(Label26, Texts::DefaultSettingLoaded);
    Label26->setVisible(true);
}
