#include "ui/custom_settings_dialog.h"

// The colour picker draws through the drawing layer of the dialog library; until it is there
// "Other Colors" brings no new colour, as with the picker library missing.
bool CDlgCustomSettings::PickOtherColor(int) { return false; }
