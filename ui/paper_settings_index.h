#pragma once

// The row of RASTER_PAPER_SETTINGS_TABLE for a paper type, a resolution in dots per inch
// and a cartridge option. Exactly 720.0 selects the 720 rows; every other resolution the 360
// rows. The arguments are not checked: the caller keeps them in their ranges.
int PaperSettingsIndex(int paper_type, float resolution, int option);
