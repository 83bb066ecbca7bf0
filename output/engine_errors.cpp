/*
 * Looks up an engine result code's text, with a generic text for codes not listed.
 */
#include "output/engine_errors.h"

void raster_plotter_engine_error_text(std::int32_t code, std::wstring& text)
{
    text = RASTER_ENGINE_OTHER_ERROR;
    for (const RASTER_Engine_Error& error : RASTER_ENGINE_ERRORS) {
        if (error.code == code) {
            text = error.text;
        }
    }
}
