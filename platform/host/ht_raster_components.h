/*
 * Declares the plotter's raster capability records: named memory areas with a byte size, named
 * dither matrices with a width and height in cells, and named dithering methods.
 * HT_Raster_Capabilities owns one named-object list of each kind and hands them out by reference,
 * so callers fill and read the lists in place rather than through copies. Copying the capabilities
 * copies all three lists.
 */
#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"

// A memory area of the plotter (its size in bytes).
class HT_API HT_Mem_Area : public HT_Named_Object {
public:
    HT_Mem_Area() = default;
    HT_Mem_Area(const HT_Mem_Area&) = default;
    ~HT_Mem_Area() override;
    HT_Mem_Area* clone() const override;
    std::int64_t get_size() const { return m_size; }
    void set_size(std::int64_t bytes) { m_size = bytes; }

private:
    // Byte count as given; set_size does not check it, so a negative size is stored unchanged.
    std::int64_t m_size = 0;
};

// A dither matrix (its width and height in cells).
class HT_API HT_Dither_Matrix : public HT_Named_Object {
public:
    HT_Dither_Matrix() = default;
    HT_Dither_Matrix(const HT_Dither_Matrix&) = default;
    ~HT_Dither_Matrix() override;
    HT_Dither_Matrix* clone() const override;
    std::int32_t get_width() const { return m_width; }
    std::int32_t get_height() const { return m_height; }
    // Width and height are set together with no check; both start at 0 until this is called.
    void set_size(std::int32_t width, std::int32_t height) {
        m_width = width;
        m_height = height;
    }

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

HT_SIMPLE_NAMED_OBJECT(HT_Dithering_Method);

using HT_Mem_Area_List = HT_Named_Object_List<HT_Mem_Area>;
using HT_Dither_Matrix_List = HT_Named_Object_List<HT_Dither_Matrix>;
using HT_Dithering_List = HT_Named_Object_List<HT_Dithering_Method>;
// Explicit instantiation declarations: files that include this header do not instantiate these
// lists themselves, so one translation unit must hold the matching explicit instantiation
// definitions.
extern template class HT_Named_Object_List<HT_Mem_Area>;
extern template class HT_Named_Object_List<HT_Dither_Matrix>;
extern template class HT_Named_Object_List<HT_Dithering_Method>;

// What a raster plotter offers beyond resolutions and colours: dithering methods, dither
// matrices and memory areas.
class HT_API HT_Raster_Capabilities : public HT_Object {
public:
    HT_Raster_Capabilities() = default;
    HT_Raster_Capabilities(const HT_Raster_Capabilities&) = default;  // deep, may throw HT_Error
    ~HT_Raster_Capabilities() override;
    HT_Raster_Capabilities* clone() const;

    HT_Dithering_List& dithering_methods() { return m_dithering; }
    const HT_Dithering_List& dithering_methods() const { return m_dithering; }
    HT_Dither_Matrix_List& dither_matrices() { return m_matrices; }
    const HT_Dither_Matrix_List& dither_matrices() const { return m_matrices; }
    HT_Mem_Area_List& mem_areas() { return m_mem_areas; }
    const HT_Mem_Area_List& mem_areas() const { return m_mem_areas; }

private:
    HT_Dithering_List m_dithering;
    HT_Dither_Matrix_List m_matrices;
    HT_Mem_Area_List m_mem_areas;
};
