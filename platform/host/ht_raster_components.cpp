/*
 * Explicitly instantiates the named object lists for three raster component types, so their code
 * is emitted in this library, and defines the components' destructors and clone functions out of
 * line.
 */
#include "platform/host/ht_raster_components.h"

template class HT_Named_Object_List<HT_Mem_Area>;
template class HT_Named_Object_List<HT_Dither_Matrix>;
template class HT_Named_Object_List<HT_Dithering_Method>;

HT_Mem_Area::~HT_Mem_Area() = default;
// The clone is made through ht_copy_of, which builds a new object from the current one.
HT_Mem_Area* HT_Mem_Area::clone() const { return ht_copy_of(*this); }
HT_Dither_Matrix::~HT_Dither_Matrix() = default;
HT_Dither_Matrix* HT_Dither_Matrix::clone() const { return ht_copy_of(*this); }
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Dithering_Method)

HT_Raster_Capabilities::~HT_Raster_Capabilities() = default;
HT_Raster_Capabilities* HT_Raster_Capabilities::clone() const { return ht_copy_of(*this); }
