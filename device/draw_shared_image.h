#pragma once

#include "platform/host/ht_draw.h"
#include "platform/host/ht_image_rows.h"

// Draws a shared image from its row source: the rows are requested in strips of at most
// 512 KiB, in the pixel form of the device's colour system, and copied into the page raster
// with the image's transparent pixels left out. `point` is the image's lower-left corner.
void raster_plotter_draw_dci_ism_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, HT_Image_Row_Source* source);
