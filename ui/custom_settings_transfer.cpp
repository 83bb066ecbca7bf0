#include "ui/custom_settings_dialog.h"

// Export and import of the Advanced Definitions file. Until they are built both buttons do
// nothing.

void CDlgCustomSettings::OnBnClickedExport() {}
void CDlgCustomSettings::OnBnClickedImport() {}
