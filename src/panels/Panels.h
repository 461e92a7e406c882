#pragma once

class Form1;

// The page procedures: each shows one page of the tab strip and, for the two file pages, lays
// out the folder tree and the file list from the display options.
namespace Setting {

void ShowMassivePanel(Form1& form);
void ShowSinglePanel(Form1& form);
void ShowSettingPanel(Form1& form);
void ShowAboutPanel(Form1& form);
void ApplyMassiveListLayout(Form1& form);
void ApplySingleListLayout(Form1& form);

} // namespace Setting
