// The clear-drawing-buffer action: every pixel of the page raster back to zero.

#include "device/draw_callbacks.h"
#include "device/draw_dot_writer.h"
#include "device/draw_prologue.h"

void raster_plotter_clear_drawing_buffer(HT_Renderer_Data* device)
{
    RASTER_Driver& driver = raster_drawing_device(device);
    driver.set_output_driver(&driver);
    if (driver.m_color_system < 0 || driver.m_color_system > 2) {
        raster_raise_color_system_error(L"raster_plotter_clear_drawing_buffer");
    }
    // An aborted picture has released its raster: there is nothing to clear.
    if (Imaging::Image* image = driver.m_raster.image()) {
        image->clear();
    }
}
