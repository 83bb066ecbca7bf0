#include "ui/custom_settings_dialog.h"

// The handlers of the controls, Help and Cancel. Until they are built the controls change
// nothing of the dialog's values; Cancel ends the dialog.

void CDlgCustomSettings::OnBnClickedApplyColorConversion() {}
void CDlgCustomSettings::OnBnClickedConvertAllToBlack() {}
void CDlgCustomSettings::OnBnClickedApply1() {}
void CDlgCustomSettings::OnBnClickedApply2() {}
void CDlgCustomSettings::OnBnClickedApply3() {}
void CDlgCustomSettings::OnCbnSelchangePaperType() {}
void CDlgCustomSettings::OnBnClickedCartridgeOption0() {}
void CDlgCustomSettings::OnBnClickedCartridgeOption1() {}
void CDlgCustomSettings::OnBnClickedCartridgeOption2() {}
void CDlgCustomSettings::OnCbnSelchangeGamma() {}
void CDlgCustomSettings::OnCbnSelchangeColorMode() {}
void CDlgCustomSettings::OnBnClickedBidirectional() {}
void CDlgCustomSettings::OnCbnEditchangeColorMode() {}
void CDlgCustomSettings::OnCbnEditupdateColorMode() {}
void CDlgCustomSettings::OnCbnEditchangeGamma() {}
void CDlgCustomSettings::OnCbnEditupdateGamma() {}
void CDlgCustomSettings::OnCbnEditchangePaperType() {}
void CDlgCustomSettings::OnCbnEditupdatePaperType() {}
void CDlgCustomSettings::OnBnClickedPaperConfig() {}
void CDlgCustomSettings::OnBnClickedHelp() {}
BOOL CDlgCustomSettings::OnHelpInfo(HELPINFO*) { return TRUE; }
void CDlgCustomSettings::OnCancel() { CDialog::OnCancel(); }
