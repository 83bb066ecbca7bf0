#pragma once

#include "platform/host/ht_draw.h"

// Draws a shared image with its upper-left corner at the point: images of the row-source
// format strip by strip from their row source, all others through the host.
void raster_plotter_draw_dci_image(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                   const HT_Shared_Image* image);
// The same at a point of float coordinates, each truncated toward zero.
void raster_plotter_draw_dci_image_float(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                         const HT_DCI_Float_Point* point, const HT_Shared_Image* image);
