#include "device/raster_driver.h"

#include <memory>

#include "device/draw_callbacks.h"
#include "device/plot_state.h"
#include "platform/host/ht_class_factory.h"
#include "plugin/driver_errors.h"
#include "plugin/export.h"
#include "plugin/plotter_definition.h"
#include "ui/resources/resource.h"

// The device factory the host binds by its plain name. The host allocator answers null
// instead of throwing; then no device is constructed and the host gets none.
extern "C" RASTER_EXPORT HT_Plotter_Device_Data* HD_Create_Plotter_Device()
{
    return new RASTER_Driver;
}

RASTER_Driver::RASTER_Driver()
{
    m_device_renderer_options.set_buffer_depth(8);
    m_device_renderer_options.set_pixel_aspect(1.0f);
    m_device_renderer_options.set_window_origin(HT_Int_XY{0, 0});
    m_device_renderer_options.set_window_size(HT_Int_XY{32767, 32767});

    set_standard_actions(false);
    set_action(ACTION_DRAW_DCI_DOT, raster_plotter_draw_dci_dot);
    set_action(ACTION_DRAW_DCI_POLYTRIANGLE, raster_plotter_draw_dci_polytriangle);
    set_action(ACTION_DRAW_DCI_IMAGE_FLOAT, raster_plotter_draw_dci_image_float_action);
    set_action(ACTION_DRAW_DCI_IMAGE, raster_plotter_draw_dci_image_action);
    set_action(ACTION_CLEAR_DRAWING_BUFFER, raster_plotter_clear_drawing_buffer);
}

// The members then go in reverse order of declaration: the page raster, the palette and
// last the output channel; the host base releases the error handler.
RASTER_Driver::~RASTER_Driver()
{
    delete m_plotter_definition;
    m_plotter_definition = nullptr;
    m_raster.release();
    // The output side must not reach a device that is gone.
    if (raster_current_output_driver == this)
        raster_current_output_driver = nullptr;
}

std::int32_t RASTER_Driver::default_query() { return 0; }

HT_Renderer_Options& RASTER_Driver::renderer_options() { return m_device_renderer_options; }

HT_Renderer_Options& RASTER_Driver::current_renderer_options() { return m_device_renderer_options; }

HT_Option_Table& RASTER_Driver::option_table() { return m_option_table; }

void RASTER_Driver::update(const HT_Int_Rectangle& /*area*/) {}

void RASTER_Driver::host_notification() {}

void RASTER_Driver::set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler)
{
    m_error_handler = error_handler;
    std::unique_ptr<HT_Std_Plotter_Class_Factory> factory = raster_take_or_raise(
        new HT_Std_Plotter_Class_Factory, IDS_ERR_MEMORY_ALLOCATION, L"raster", L"pCF", RASTER_UNIT_RASTER);
    m_plotter_io = factory->HD_Create_Plotter_IO(m_error_handler);
    if (!m_plotter_io)
        raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, L"raster", L"m_plotter_io", RASTER_UNIT_RASTER);
}

HT_Plotter_Definition* RASTER_Driver::get_plotter_definition()
{
    HT_Plotter_Definition* definition = new HT_RASTER_Plotter_Definition(m_error_handler);
    if (!definition)
        raster_raise_error(IDS_ERR_NULL_POINTER, L"RASTER_Driver::get_plotter_definition", L"raster",
                           RASTER_UNIT_RASTER);
    return definition;
}
