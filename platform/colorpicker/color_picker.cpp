// "color.dll", the index-colour picker outside the driver: the two entry points the driver
// uses. The picker shows nothing; the user's choice comes from the user-action source.
//
// Test builds leave one entry point out (COLOR_PICKER_WITHOUT_INIT,
// COLOR_PICKER_WITHOUT_DIALOG), so that a library lacking it can be loaded.

#include "platform/win/user_actions.h"

class CDC;

#define COLOR_PICKER_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef COLOR_PICKER_WITHOUT_INIT
// Prepares the library.
COLOR_PICKER_EXPORT void InitColorDLL() { win::note_color_picker_prepared(); }
#endif

#ifndef COLOR_PICKER_WITHOUT_DIALOG
// Shows the index-colour dialog drawing with `device_context` and answers the index the
// user chose, or `current_index` when the user closed it without a choice.
COLOR_PICKER_EXPORT int DoColorDialog(CDC* device_context, int current_index, int color_count, int first_reserved,
                                      int second_reserved) {
    return win::run_color_picker(device_context, current_index, color_count, first_reserved, second_reserved);
}
#endif
