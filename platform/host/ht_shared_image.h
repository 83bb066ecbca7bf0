#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_image_rows.h"
#include "platform/host/ht_object.h"

// A picture the host shares with devices: an RGBA image in memory (rows top to bottom),
// a format code that tells devices how to take it, and the row source through which a
// device obtains its pixels strip by strip in the pixel form it asks for.
//
// The row source answers a request for the source rows first .. last (numbered upward, so
// the picture's top row is the rectangle's y1) with their rows top row first:
//   32 bits: R, G, B, alpha bytes per pixel; a transparent pixel (alpha 0, or outside the
//            clip polygon) is the request's key colour with alpha 0 when the image is
//            transparent or the request is clipped, else the background, opaque;
//   8 and 2 bits: one byte per pixel, the index of the nearest colour of the request's
//            colour table (256 or 4 entries), never the key index; a transparent pixel
//            takes the key index when the image is transparent or the request is clipped,
//            else the background index;
//   1 bit:   packed, most significant bit first, the nearer of the table's two entries; a
//            transparent pixel takes the background index.
// Rows are 4-byte aligned. A clip polygon is applied when the request carries one and the
// clip region's first value is its point count; the row source's transform places source
// pixels on the device.
class HT_API HT_Shared_Image : public HT_Object {
public:
    // Shared images of this format are drawn from their row source; others as a whole.
    static constexpr std::int32_t FORMAT_ROW_SOURCE = 8;
    static constexpr std::int32_t FORMAT_RGBA = 4;

    // A pixel vector of another size than width x height is cut or padded with
    // transparent pixels; a negative size is taken as 0.
    HT_Shared_Image(std::int32_t format_code, std::int32_t width, std::int32_t height, std::vector<HT_RGBA> pixels);
    ~HT_Shared_Image() override;
    HT_Shared_Image(const HT_Shared_Image&) = delete;
    HT_Shared_Image& operator=(const HT_Shared_Image&) = delete;

    std::int32_t format_code() const { return m_format_code; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    // The record devices read and whose busy flag they write.
    HT_Image_Row_Source* row_source() const { return m_row_source.get(); }
    // Pixel (x, y), row 0 at the top; transparent black outside the image.
    HT_RGBA pixel(std::int32_t x, std::int32_t y) const;

    // The host's settings of the row source.
    void set_transparent(bool transparent) { m_row_source->transparent = transparent ? 1 : 0; }
    void set_image_color(HT_RGBA color);
    void set_source_rectangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    void set_transform(const double (&transform)[9]);

    // Test controls of the row source: the n-th request from now (1 = the next one)
    // answers a block with these status words, or no block at all; 0 disarms.
    void answer_status_on_request(int n, std::int16_t first_status, std::int16_t second_status);
    void answer_null_on_request(int n);
    // Every block's rows are this many bytes longer than the pixels need.
    void set_extra_row_bytes(std::int32_t extra) { m_extra_row_bytes = extra < 0 ? 0 : extra; }

    // What the row source saw: each request as received (its pointers cleared), the blocks
    // answered and not yet taken back, and the requests and releases that broke the busy
    // flag protocol or handed back a block it did not answer.
    const std::vector<HT_Image_Row_Request>& requests() const { return m_requests; }
    std::size_t held_block_count() const { return m_held_blocks.size(); }
    int protocol_fault_count() const { return m_protocol_faults; }

private:
    struct Served_Block;

    static HT_Image_Row_Block* answer_request(HT_Image_Row_Request* request, void* context, void** state);
    static void take_back(HT_Image_Row_Block* block, void* context, void* state);
    HT_Image_Row_Block* serve(const HT_Image_Row_Request& request, void** state);
    void release_block(HT_Image_Row_Block* block, void* state);

    std::int32_t m_format_code;
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<HT_RGBA> m_pixels;
    std::unique_ptr<HT_Image_Row_Source> m_row_source;
    std::vector<std::unique_ptr<Served_Block>> m_held_blocks;
    std::vector<HT_Image_Row_Request> m_requests;
    int m_status_request = 0;
    std::int16_t m_status[2] = {0, 0};
    int m_null_request = 0;
    std::int32_t m_extra_row_bytes = 0;
    int m_protocol_faults = 0;
};
