#pragma once

// The renderer actions the device installs in its action table. The host calls each one
// through its own typed signature (platform/host/ht_draw.h); the first argument is always
// the RASTER_Driver that installed it.

#include <cstdint>

#include "platform/host/ht_draw.h"

class HT_Shared_Image;

// Clears the page raster to the background colour.
void raster_plotter_clear_drawing_buffer(HT_Renderer_Data* device);

// Sets one dot, at resolutions up to 400 dpi and above 400 dpi.
void raster_plotter_draw_dci_dot(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                 const std::uint32_t* color);
void raster_plotter_draw_over400dpi_dci_dot(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                            const HT_DCI_Point* point, const std::uint32_t* color);

// Fills a triangle strip.
void raster_plotter_draw_dci_polytriangle(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                                          const HT_DCI_Point* points);

// Draws packed 1-bit rows between two corners.
void raster_plotter_draw_bitonal_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                       const std::uint8_t* rows, const HT_Bitonal_Format* format);

// Draws 8-bit palette-index rows and 32-bit colour rows between two corners.
void raster_plotter_draw_index8_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                      const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                      const std::uint8_t* rows);
void raster_plotter_draw_rgb32_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                     const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                     const std::uint32_t* rows);

// Draws a shared image with its corner at an integer point and at a float point.
void raster_plotter_draw_dci_image_action(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                          const HT_DCI_Point* point, const HT_Shared_Image* image);
void raster_plotter_draw_dci_image_float_action(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                                const HT_DCI_Float_Point* point, const HT_Shared_Image* image);
