#include "ui/custom_settings_dialog.h"

// Until the drawing layer is there the display is taken to have no palette: no swatch
// palette is made.
void CDlgCustomSettings::MakeColorSwatchPalette() {}
