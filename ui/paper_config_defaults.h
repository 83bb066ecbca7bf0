#pragma once

// The defaults that "Reset To Defaults" of the Paper Config dialog shows, and the row of
// them that the Custom Properties dialog chooses before it opens the Paper Config dialog.

#include "shared/paper_settings.h"

// The resolution whose sections and default rows the Custom Properties dialog uses: it counts
// exactly 360.0 dots per inch as 360 and every other resolution as 720, while the section
// operations and the table index act only for exactly 360.0 and 720.0.
float DialogSectionResolution(float resolution);

// The row of RASTER_PAPER_SETTINGS_TABLE for a paper type 0 to 11, the dialog's resolution
// and a cartridge option 0 to 2; -1 for a paper type or option outside those ranges (which
// only a configuration written elsewhere can hold), since no row belongs to them.
int PaperConfigDefaultsRowFor(int paper_type, float resolution, int option);

// The table row `index`; null when `index` is no row of the table.
const RASTER_Paper_Settings* PaperConfigDefaultsRow(int index);
