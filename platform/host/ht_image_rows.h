#pragma once

// The records through which a device obtains the pixels of a shared image strip by strip:
// the image's row source, the request a device hands to it and the block of rows it answers.
// They are records of the host's own layout with fixed byte offsets where pointers are four
// bytes wide; in a 64-bit build pointer fields take eight bytes and the later fields move
// with them. Reserved fields are the host's and are neither read nor written by devices.
//
// This header is self-contained (standard headers only) so that its layout can be checked
// by a 32-bit compile.

#include <cstddef>
#include <cstdint>

struct HT_Image_Row_Request;
struct HT_Image_Row_Block;

// Answers the block of rows a request asks for, or null. `state` points at the row
// source's state field, which the function may set; its value goes to the release function.
using HT_Image_Row_Request_Function = HT_Image_Row_Block* (*)(HT_Image_Row_Request* request, void* context,
                                                               void** state);
// Takes back a block that the request function answered.
using HT_Image_Row_Release_Function = void (*)(HT_Image_Row_Block* block, void* context, void* state);

// The pixel kinds of a request.
inline constexpr std::int32_t HT_ROW_PIXELS_1_BIT = 0;
inline constexpr std::int32_t HT_ROW_PIXELS_INDEXED = 1;  // 8-bit and 2-bit indices, one byte each
inline constexpr std::int32_t HT_ROW_PIXELS_32_BIT = 3;

// The row source of a shared image. Source rows are numbered upward: the top row of the
// picture is the rectangle's y1.
struct HT_Image_Row_Source {
    std::int32_t reserved_0[3];
    std::int32_t x0, y0, x1, y1;  // source rectangle, inclusive
    HT_Image_Row_Request_Function request;
    HT_Image_Row_Release_Function release;  // may be null
    std::int32_t value;                     // handed on in every request
    std::int16_t format_code;               // handed on in every request
    std::int16_t reserved_42;
    std::int32_t reserved_44;
    double transform[9];  // 3 x 3, row by row: source (x, y, 1) to device (x, y, 1)
    std::int32_t color_r, color_g, color_b;  // image colour; the low byte of each counts
    std::int32_t reserved_132[2];
    std::uint8_t transparent;  // 1: pixels of the key value are transparent
    std::uint8_t reserved_141[7];
    void* context;  // handed to both functions
    void* state;    // its address goes to the request function, its value to the release
    std::int32_t reserved_156;
    std::uint8_t busy;  // the device sets it to 1 before a request and to 0 before a release
    std::uint8_t reserved_161[3];
};

// A request for the rows first .. last of the source rectangle's columns x0 .. x1. The
// three 4-byte colours hold R, G, B bytes, or, in indexed requests, a 16-bit little-endian
// index in their first two bytes.
struct HT_Image_Row_Request {
    std::int32_t x0, first, x1, last;
    std::int32_t x0_again, first_again, x1_again, last_again;
    std::int32_t value;        // the row source's value
    std::int32_t pixel_kind;   // HT_ROW_PIXELS_*
    std::int32_t reserved_40;  // 0
    std::int16_t format_code;  // the row source's format code
    std::int16_t bits_per_pixel;  // 1, 2, 8 or 32
    std::uint8_t background[4];
    std::uint8_t key[4];
    std::uint8_t image_color[4];
    std::int32_t serial_number;
    const std::uint8_t* color_table;  // 256 entries of R, G, B bytes; unset in 32-bit requests
    std::int16_t reserved_68;         // 0
    std::int16_t reserved_70;
    double scale;  // 1.0
    double transform[9];
    std::uint8_t reserved_152;  // 0
    std::uint8_t reserved_153[3];
    std::int32_t reserved_156[3];        // 0
    const std::int32_t* clip_polygon;    // x, y pairs in device dots; null when not clipped
    std::int32_t clip_values[2];         // the clip region's two values, or 0
    std::int32_t reserved_180[3];        // 0 for every strip
    std::int16_t strip_count;
    std::int16_t strip_number;  // from 1
};

// The rows a request answers, top row first, `bytes_per_row` apart. The block is drawn
// only when both status words are 0.
struct HT_Image_Row_Block {
    std::uint8_t* rows;
    std::int32_t bytes_per_row;
    std::int32_t reserved_8;
    std::int16_t status[2];
};

// The host's layout, where pointers are four bytes wide.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(HT_Image_Row_Source, x0) == 12);
static_assert(offsetof(HT_Image_Row_Source, y0) == 16);
static_assert(offsetof(HT_Image_Row_Source, x1) == 20);
static_assert(offsetof(HT_Image_Row_Source, y1) == 24);
static_assert(offsetof(HT_Image_Row_Source, request) == 28);
static_assert(offsetof(HT_Image_Row_Source, release) == 32);
static_assert(offsetof(HT_Image_Row_Source, value) == 36);
static_assert(offsetof(HT_Image_Row_Source, format_code) == 40);
static_assert(offsetof(HT_Image_Row_Source, transform) == 48);
static_assert(offsetof(HT_Image_Row_Source, color_r) == 120);
static_assert(offsetof(HT_Image_Row_Source, color_g) == 124);
static_assert(offsetof(HT_Image_Row_Source, color_b) == 128);
static_assert(offsetof(HT_Image_Row_Source, transparent) == 140);
static_assert(offsetof(HT_Image_Row_Source, context) == 148);
static_assert(offsetof(HT_Image_Row_Source, state) == 152);
static_assert(offsetof(HT_Image_Row_Source, busy) == 160);

static_assert(offsetof(HT_Image_Row_Request, x0) == 0);
static_assert(offsetof(HT_Image_Row_Request, first) == 4);
static_assert(offsetof(HT_Image_Row_Request, x1) == 8);
static_assert(offsetof(HT_Image_Row_Request, last) == 12);
static_assert(offsetof(HT_Image_Row_Request, x0_again) == 16);
static_assert(offsetof(HT_Image_Row_Request, last_again) == 28);
static_assert(offsetof(HT_Image_Row_Request, value) == 32);
static_assert(offsetof(HT_Image_Row_Request, pixel_kind) == 36);
static_assert(offsetof(HT_Image_Row_Request, reserved_40) == 40);
static_assert(offsetof(HT_Image_Row_Request, format_code) == 44);
static_assert(offsetof(HT_Image_Row_Request, bits_per_pixel) == 46);
static_assert(offsetof(HT_Image_Row_Request, background) == 48);
static_assert(offsetof(HT_Image_Row_Request, key) == 52);
static_assert(offsetof(HT_Image_Row_Request, image_color) == 56);
static_assert(offsetof(HT_Image_Row_Request, serial_number) == 60);
static_assert(offsetof(HT_Image_Row_Request, color_table) == 64);
static_assert(offsetof(HT_Image_Row_Request, reserved_68) == 68);
static_assert(offsetof(HT_Image_Row_Request, scale) == 72);
static_assert(offsetof(HT_Image_Row_Request, transform) == 80);
static_assert(offsetof(HT_Image_Row_Request, reserved_152) == 152);
static_assert(offsetof(HT_Image_Row_Request, reserved_156) == 156);
static_assert(offsetof(HT_Image_Row_Request, clip_polygon) == 168);
static_assert(offsetof(HT_Image_Row_Request, clip_values) == 172);
static_assert(offsetof(HT_Image_Row_Request, reserved_180) == 180);
static_assert(offsetof(HT_Image_Row_Request, strip_count) == 192);
static_assert(offsetof(HT_Image_Row_Request, strip_number) == 194);
static_assert(sizeof(HT_Image_Row_Request) == 196);

static_assert(offsetof(HT_Image_Row_Block, rows) == 0);
static_assert(offsetof(HT_Image_Row_Block, bytes_per_row) == 4);
static_assert(offsetof(HT_Image_Row_Block, status) == 12);
#endif
