/*
 * Rows run four per resolution and two resolutions per paper type: type 1 at 720 with option 2
 * gives row 14.
 */
#include "ui/paper_settings_index.h"

int PaperSettingsIndex(int paper_type, float resolution, int option)
{
    const int r = resolution == 720.0f ? 1 : 0;
    return (paper_type * 2 + r) * 4 + option;
}
