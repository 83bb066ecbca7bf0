#pragma once

class Raster_Buffer;

// The checks of a page raster just created, in this order: it has an image, the image is
// valid, it has an image access. A raster that fails one is released and the failure is
// thrown as HT_Severe_Error ("INTERNAL ERROR - Device initialization failure") with the
// imaging failure's text as the detail.
void raster_check_page_raster(Raster_Buffer& raster);
