#pragma once

#include <cstdint>

#include "device/raster_buffer.h"
#include "output/engine_interface.h"
#include "platform/host/ht_device_data.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_palette.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/ht_shoebox.h"
#include "platform/host/ht_smart_pointer.h"

// The device object the host creates for every plot. It is the host's plotter device: the
// host hands it the error handler and the plotter definition, runs the establish step,
// begins the picture, lets its renderer call the draw actions, ends the picture and deletes
// it. The driver's own virtual operations follow the host's.
//
// Its operations are defined across the device's source files:
//   raster_driver.cpp          creation, destruction, error handler, definition query
//   device_settings.cpp        set_plotter_definition (the custom configuration keys)
//   establish.cpp              establish_configuration, spd_initialize_palette
//   begin_picture.cpp          begin_picture
//   output/media_operations.cpp  read_paper_source ... fill_page_geometry
//   output/engine_output.cpp   is_plot_aborted, set_output_driver, write_to_plotter
//   output/engine_records.cpp  fill_job_block ... fill_page_block
//   output/end_picture.cpp     end_picture
class RASTER_Driver : public HT_Plotter_Device_Data {
public:
    // An 8-bit colour triple, red first.
    struct Rgb {
        std::uint8_t r = 0, g = 0, b = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };
    // The advanced print values in use, in the order the engine records read them.
    enum Advanced_Value {
        ADVANCED_GAMMA,
        ADVANCED_BIDIRECTIONAL,
        ADVANCED_SUCTION,
        ADVANCED_FEED_OFFSET,
        ADVANCED_DRYING_DELAY,
        ADVANCED_PAPER_THICKNESS,
        ADVANCED_CUT_METHOD,
        ADVANCED_INK_DENSITY,
        ADVANCED_VALUE_COUNT
    };
    // Indices of m_substitution_index.
    enum Substitution_Index { COMPARE_INDEX_1 = 0, SWAP_INDEX_1 = 3, DRAW2BLACK_INDEX = 6, SUBSTITUTION_INDEX_COUNT = 7 };

    RASTER_Driver();
    ~RASTER_Driver() override;

    // The host's operations the device overrides, in the host's slot order.
    std::int32_t default_query() override;
    HT_Renderer_Options& renderer_options() override;
    HT_Renderer_Options& current_renderer_options() override;
    HT_Option_Table& option_table() override;
    int establish_configuration() override;
    void begin_picture(HT_Document_Info* info) override;
    void end_picture() override;
    void update(const HT_Int_Rectangle& area) override;
    void host_notification() override;
    void set_plotter_definition(HT_Plotter_Definition* definition) override;
    void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler) override;
    HT_Plotter_Definition* get_plotter_definition() override;

    // The driver's own operations.
    virtual void spd_initialize_palette();
    virtual bool is_plot_aborted();
    virtual void set_output_driver(RASTER_Driver* driver);
    virtual std::int32_t write_to_plotter(const void* data, std::int32_t length);
    virtual void read_color_mode();
    virtual void read_paper_source();
    virtual void find_media_index();
    virtual void read_copy_count();
    virtual void fill_job_block(RASTER_Engine_Job_Block& job);
    virtual void fill_page_geometry(float width, float height, int orientation, RASTER_Engine_Job_Block& job);
    virtual void fill_quality_block(RASTER_Engine_Quality_Block& quality);
    virtual void fill_color_block(RASTER_Engine_Color_Block& color);
    virtual void fill_component_block(RASTER_Engine_Component_Block& component);
    virtual void fill_page_block(RASTER_Engine_Page_Block& page);


    HT_Smart_Pointer<HT_Plotter_IO> m_plotter_io;
    HT_Plot_Progress* m_progress = nullptr;
    std::int32_t m_serial_number = 1;
    std::uint8_t m_resolution_based = 0;
    std::int32_t m_dpi = 0;
    std::uint8_t m_background_rgb[4] = {0, 0, 0, 0};  // R, G, B, A
    std::int32_t m_raster_kinds[3] = {3, 3, 3};
    std::int32_t m_color_system = 0;
    HT_Palette m_palette;
    float m_printable_area[4] = {};  // x min, x max, y min, y max
    std::int32_t m_raster_width = 0;
    std::int32_t m_raster_height = 0;
    std::int32_t m_origin_x = 0;
    std::int32_t m_origin_y = 0;
    std::int32_t m_engine_row_width = 0;
    std::uint8_t m_write_failed = 0;
    std::int32_t m_color_output = 0;
    std::int32_t m_copy_count = 0;
    std::int32_t m_color_correct_mode = 0;
    std::int32_t m_paper_kind = 0;
    std::int32_t m_cartridge_option = 0;
    std::int32_t m_device_id = 0;
    std::int32_t m_paper_source = 0;
    std::int32_t m_media_index = 0;
    std::int32_t m_mode_index = 0;
    std::int32_t m_current_advanced[ADVANCED_VALUE_COUNT] = {};
    // Per advanced value, the 360-dpi value followed by the 720-dpi value.
    std::int32_t m_advanced[2 * ADVANCED_VALUE_COUNT] = {};
    std::int32_t m_change_color = 0;
    std::int32_t m_draw_to_black = 0;
    std::int32_t m_convert_color[3] = {};
    Rgb m_compare_rgb[3];
    Rgb m_swap_rgb[3];
    std::int32_t m_substitution_index[SUBSTITUTION_INDEX_COUNT] = {};
    Raster_Buffer m_raster;

    // The host base's members the driver's own code reads.
    HT_Plotter_Definition* plotter_definition() const { return m_plotter_definition; }
    using HT_Renderer_Data::working_renderer_options;
    HT_Renderer_Options& working_renderer_options() { return m_working_renderer_options; }
    HT_Smart_Pointer<HT_Error_Handler> error_handler() const { return m_error_handler; }
};
