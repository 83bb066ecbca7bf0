/*
 * A plotter device for renderer tests. The constructor installs static recorders for clearing,
 * dots, polytriangles and four image actions. It sets the working window and colour system, and
 * gives the device options a different colour system and a five-colour palette. Each recorder
 * turns the renderer pointer back into this object through self and appends a copy of what it was
 * handed to one of the public counters or vectors, which a test reads after drawing. Before
 * drawing, a test can use disable to take an action away or make_standard to put a standard entry
 * back.
 */
#pragma once

// A device for testing the host's renderer: it installs recording callbacks for every
// action and keeps what the renderer handed it.

#include <cstdint>
#include <vector>

#include "platform/host/ht_device_data.h"
#include "platform/host/ht_draw.h"
#include "platform/host/ht_shared_image.h"

class Recording_Device : public HT_Plotter_Device_Data {
public:
    // One polytriangle call: its points are copied, and the rendition's weight, colour and palette
    // index are kept. The clip region is kept as the pointer handed over, so it is only valid
    // while the renderer keeps that region alive. clip_first_value is 0 when there is no region.
    struct Triangles {
        std::vector<HT_DCI_Point> points;
        float weight;
        std::uint32_t color;
        std::int32_t palette_index;
        const HT_Contour_Set_Data* clip;
        std::int32_t clip_first_value;
    };
    struct Dot {
        HT_DCI_Point point;
        std::uint32_t color;
        std::int32_t palette_index;
    };
    // An image call: its corners and its rows copied out (bytes per row as handed over).
    struct Image_Call {
        // Names which of the three row actions made the call, so index8, rgb32 and bitonal calls
        // share one vector.
        std::int32_t action;
        HT_DCI_Point first, second;
        std::int32_t row_bytes;
        std::vector<std::uint8_t> rows;
        // 0 for index8 and rgb32 calls; only bitonal calls carry their format here.
        std::int32_t bitonal_format;
    };
    // transparent and transform are copied from the image's row source. clip_points is 0 when the
    // rendition has no clip region.
    struct Shared_Image_Call {
        HT_DCI_Point point;
        std::int32_t format_code, width, height;
        std::vector<HT_RGBA> pixels;  // top row first
        std::uint8_t transparent;
        double transform[9];
        std::int32_t clip_points;
    };

    // A device of the colour system with a window of width x height (coordinates 0..size).
    Recording_Device(std::int32_t color_system, std::int32_t width, std::int32_t height) {
        set_standard_actions(false);
        set_action(ACTION_CLEAR_DRAWING_BUFFER, &record_clear);
        set_action(ACTION_DRAW_DCI_DOT, &record_dot);
        set_action(ACTION_DRAW_DCI_POLYTRIANGLE, &record_polytriangle);
        set_action(ACTION_DRAW_DCI_IMAGE, &record_dci_image);
        set_action(ACTION_DRAW_INDEX8_IMAGE, &record_index8);
        set_action(ACTION_DRAW_RGB32_IMAGE, &record_rgb32);
        set_action(ACTION_DRAW_BITONAL_IMAGE, &record_bitonal);
        m_working_renderer_options.set_color_system(color_system);
        m_working_renderer_options.set_window_size(HT_Int_XY{width, height});
        m_working_renderer_options.set_bitonal_format(3);
        // Like a plotter device, it answers its device options for the current ones, which
        // are not what the picture is drawn with.
        m_device_renderer_options.set_window_size(HT_Int_XY{32767, 32767});
        // Colour system 1 gives device options of 0, and any other gives 1, so the two option sets
        // never share a colour system.
        m_device_renderer_options.set_color_system(color_system == 1 ? 0 : 1);
        // A small palette: white background, black, pure red, green and blue.
        HT_Palette palette;
        palette.set_entry(0, HT_RGBA{255, 255, 255, 255});
        palette.set_entry(1, HT_RGBA{0, 0, 0, 255});
        palette.set_entry(2, HT_RGBA{255, 0, 0, 255});
        palette.set_entry(3, HT_RGBA{0, 255, 0, 255});
        palette.set_entry(4, HT_RGBA{0, 0, 255, 255});
        // Entries 5 to 255 are mid grey, so an index beyond the five named colours still has a
        // colour.
        for (int i = 5; i < 256; ++i)
            palette.set_entry(i, HT_RGBA{128, 128, 128, 255});
        m_device_renderer_options.set_palette(palette);
    }

    // The renderer reads current options through this override, so it sees the 32767-square window
    // and the other colour system, not the working options.
    HT_Renderer_Options& current_renderer_options() override { return m_device_renderer_options; }

    // Clears the action's function, so the renderer finds no callback for it.
    void disable(std::int32_t action) { set_action(action, HT_Action_Function{nullptr}); }
    // Writes the table entry directly with this object and no function, bypassing set_action.
    void make_standard(std::int32_t action) { m_actions[action] = HT_Action{this, nullptr, 0, 1}; }

    int clears = 0;
    std::vector<Triangles> strips;
    std::vector<Dot> dots;
    std::vector<Image_Call> images;
    std::vector<Shared_Image_Call> shared_images;

private:
    // Sound only because every recorder is installed on a Recording_Device, so the device pointer
    // the renderer passes is this object.
    static Recording_Device& self(HT_Renderer_Data* device) { return *static_cast<Recording_Device*>(device); }

    static void record_clear(HT_Renderer_Data* device) { ++self(device).clears; }
    static void record_dot(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                           const std::uint32_t*) {
        self(device).dots.push_back(Dot{*point, rendition->color(), rendition->palette_index()});
    }
    static void record_polytriangle(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                                    const HT_DCI_Point* points) {
        const HT_Contour_Set_Data* clip = rendition->clip_region();
        self(device).strips.push_back(Triangles{std::vector<HT_DCI_Point>(points, points + count), rendition->weight(),
                                                rendition->color(), rendition->palette_index(), clip,
                                                clip ? clip->first_value() : 0});
    }
    static void record_rows(HT_Renderer_Data* device, std::int32_t action, const HT_DCI_Point* first,
                            const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint8_t* rows,
                            std::int32_t format) {
        // Rows span both corners inclusively in either order. For example, first.y 10 and second.y
        // 13 give 4 rows, and row_bytes × 4 bytes are copied, padding included.
        const std::int32_t count = std::abs(first->y - second->y) + 1;
        self(device).images.push_back(Image_Call{action, *first, *second, row_bytes,
                                                 std::vector<std::uint8_t>(rows, rows + row_bytes * count), format});
    }
    static void record_index8(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                              const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint8_t* rows) {
        record_rows(device, ACTION_DRAW_INDEX8_IMAGE, first, second, row_bytes, rows, 0);
    }
    static void record_rgb32(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                             const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint32_t* rows) {
        // The 32-bit rows are copied as bytes; row_bytes is used as a byte count, just as for the
        // 8-bit actions.
        record_rows(device, ACTION_DRAW_RGB32_IMAGE, first, second, row_bytes,
                    reinterpret_cast<const std::uint8_t*>(rows), 0);
    }
    static void record_bitonal(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                               const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint8_t* rows,
                               const HT_Bitonal_Format* format) {
        record_rows(device, ACTION_DRAW_BITONAL_IMAGE, first, second, row_bytes, rows, format->format);
    }
    static void record_dci_image(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                 const HT_Shared_Image* image) {
        // Pixels, transparency, transform and clip count start empty and are filled in below.
        Shared_Image_Call call{*point, image->format_code(), image->width(), image->height(), {}, 0, {}, 0};
        // With y in the outer loop, pixel (x, y) lands at index y × width + x.
        for (std::int32_t y = 0; y < image->height(); ++y)
            for (std::int32_t x = 0; x < image->width(); ++x)
                call.pixels.push_back(image->pixel(x, y));
        call.transparent = image->row_source()->transparent;
        for (int i = 0; i < 9; ++i)
            call.transform[i] = image->row_source()->transform[i];
        call.clip_points = rendition->clip_region() ? rendition->clip_region()->point_count() : 0;
        self(device).shared_images.push_back(std::move(call));
    }
};
