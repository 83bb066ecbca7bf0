/*
 * Folds the dialog's resolution to 360 or 720 and range-checks paper type and option before
 * PaperSettingsIndex, which checks nothing. The row it gives is then bounds-checked against the
 * table before it is handed out.
 */
#include "ui/paper_config_defaults.h"

#include <iterator>

#include "ui/definition_format.h"
#include "ui/paper_settings_index.h"

float DialogSectionResolution(float resolution)
{
    // A 300 or 600 dpi entry therefore reads the 720 rows.
    return resolution == 360.0f ? 360.0f : 720.0f;
}

int PaperConfigDefaultsRowFor(int paper_type, float resolution, int option)
{
    if (paper_type < 0 || paper_type >= DefinitionPaperTypeCount || option < 0 ||
        option >= DefinitionCartridgeOptionCount)
        return -1;
    return PaperSettingsIndex(paper_type, DialogSectionResolution(resolution), option);
}

const RASTER_Paper_Settings* PaperConfigDefaultsRow(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(RASTER_PAPER_SETTINGS_TABLE)))
        return nullptr;
    return &RASTER_PAPER_SETTINGS_TABLE[index];
}
