/*
 * Checks HT_Shared_Image's row source the way a device uses it. The device fills in an
 * HT_Image_Row_Request, sets the source's busy flag and calls request, reads rows and status from
 * the returned block, then clears busy and calls release. Row_Exchange keeps that order and
 * remembers the block so it can be passed back on release. The tests cover 32-bit, indexed and
 * 1-bit rows, transparency keying, clip polygons, the image's test controls and fault counts,
 * rejected requests, and HD_Standard_Draw_DCI_Image handing the whole picture to a colour-row
 * action.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/ht_draw.h"
#include "platform/host/ht_shared_image.h"
#include "platform/host/tests/host_balance.h"

namespace {

constexpr HT_RGBA RED{255, 0, 0, 255};
constexpr HT_RGBA BLUE{0, 0, 255, 255};
// Alpha 0 makes this pixel transparent; its colour 9, 9, 9 appears in no expected output, because
// such a pixel comes out as the key or the background.
constexpr HT_RGBA CLEAR{9, 9, 9, 0};

// A 3 x 2 picture: top row red, clear, blue; bottom row blue, red, red.
std::unique_ptr<HT_Shared_Image> small_picture(bool transparent)
{
    auto image = std::make_unique<HT_Shared_Image>(HT_Shared_Image::FORMAT_ROW_SOURCE, 3, 2,
                                                   std::vector<HT_RGBA>{RED, CLEAR, BLUE, BLUE, RED, RED});
    image->set_transparent(transparent);
    return image;
}

// A request for the whole width and rows first .. last, as a device fills it.
HT_Image_Row_Request request_for(const HT_Image_Row_Source& source, std::int32_t first, std::int32_t last,
                                 std::int16_t bits, const std::uint8_t* table)
{
    // Zero-initialising leaves clip_polygon null and clip_values zero unless a test sets them.
    HT_Image_Row_Request r{};
    r.x0 = r.x0_again = source.x0;
    r.x1 = r.x1_again = source.x1;
    r.first = r.first_again = first;
    r.last = r.last_again = last;
    r.bits_per_pixel = bits;
    // Bit depth picks the pixel kind: 32 and 1 have their own kinds, and any other depth is
    // indexed.
    r.pixel_kind = bits == 32 ? HT_ROW_PIXELS_32_BIT : bits == 1 ? HT_ROW_PIXELS_1_BIT : HT_ROW_PIXELS_INDEXED;
    // The background's alpha is 0, yet an opaque image's clear pixel comes out with alpha 255.
    const std::uint8_t background[4] = {200, 201, 202, 0};
    const std::uint8_t key[4] = {0x2A, 0x4E, 0x57, 0};
    std::memcpy(r.background, background, 4);
    std::memcpy(r.key, key, 4);
    r.color_table = table;
    r.scale = 1.0;
    std::memcpy(r.transform, source.transform, sizeof r.transform);
    return r;
}

// Calls the row source as a device does: busy flag, request, busy flag, release.
struct Row_Exchange {
    HT_Image_Row_Source& source;
    HT_Image_Row_Block* block = nullptr;

    HT_Image_Row_Block* request(HT_Image_Row_Request& r)
    {
        // The busy flag is set before request and cleared before release; the fault test below
        // shows that each reversed order is counted.
        source.busy = 1;
        block = source.request(&r, source.context, &source.state);
        return block;
    }
    void release()
    {
        source.busy = 0;
        // request receives the state by pointer and release receives it by value, so only request
        // can change it.
        source.release(block, source.context, source.state);
        block = nullptr;
    }
};

using Host_Shared_Image_Test = Host_Balance;

TEST_F(Host_Shared_Image_Test, thirty_two_bit_rows_come_top_row_first_with_transparent_pixels_keyed)
{
    for (const bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        auto image = small_picture(transparent);
        HT_Image_Row_Source& source = *image->row_source();
        // The 2-row picture's source rows run 0..1, row 0 being the bottom.
        EXPECT_EQ(source.y1, 1);
        Row_Exchange exchange{source};
        HT_Image_Row_Request r = request_for(source, 0, 1, 32, nullptr);
        HT_Image_Row_Block* block = exchange.request(r);
        ASSERT_NE(block, nullptr);
        // 3 pixels x 4 bytes.
        EXPECT_EQ(block->bytes_per_row, 12);
        EXPECT_EQ(block->status[0], 0);
        // Rows come last source row first, so the block's first row is source row 1, the top row
        // (red, clear, blue).
        const std::uint8_t* top = block->rows;
        const std::uint8_t* bottom = block->rows + block->bytes_per_row;
        EXPECT_EQ(std::vector<std::uint8_t>(top, top + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
        const std::vector<std::uint8_t> clear_pixel(top + 4, top + 8);
        // A transparent image writes the key bytes for a clear pixel; an opaque one writes the
        // background with alpha 255.
        EXPECT_EQ(clear_pixel, transparent ? (std::vector<std::uint8_t>{0x2A, 0x4E, 0x57, 0})
                                           : (std::vector<std::uint8_t>{200, 201, 202, 255}));
        EXPECT_EQ(std::vector<std::uint8_t>(bottom, bottom + 4), (std::vector<std::uint8_t>{0, 0, 255, 255}));
        // The block stays held until released.
        EXPECT_EQ(image->held_block_count(), 1u);
        exchange.release();
        EXPECT_EQ(image->held_block_count(), 0u);
        EXPECT_EQ(image->protocol_fault_count(), 0);
    }
}

TEST_F(Host_Shared_Image_Test, a_strip_holds_only_the_requested_source_rows)
{
    auto image = small_picture(true);
    Row_Exchange exchange{*image->row_source()};
    // Source row 0 is the picture's bottom row.
    HT_Image_Row_Request r = request_for(*image->row_source(), 0, 0, 32, nullptr);
    HT_Image_Row_Block* block = exchange.request(r);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->rows[0], 0);
    EXPECT_EQ(block->rows[2], 255);
    exchange.release();
}

TEST_F(Host_Shared_Image_Test, indexed_rows_take_the_nearest_table_colour_and_never_the_key_for_opaque_pixels)
{
    // Table: 0 white, 1 black, 2 red, 3 white; key index 0 in this 2-bit request.
    std::uint8_t table[256 * 3] = {255, 255, 255, 0, 0, 0, 250, 0, 0, 255, 255, 255};
    auto image = small_picture(true);
    Row_Exchange exchange{*image->row_source()};
    HT_Image_Row_Request r = request_for(*image->row_source(), 0, 1, 2, table);
    r.key[0] = r.key[1] = 0;
    r.background[0] = 3, r.background[1] = 0;
    HT_Image_Row_Block* block = exchange.request(r);
    ASSERT_NE(block, nullptr);
    // Three pixels of one byte each, padded to 4 bytes.
    EXPECT_EQ(block->bytes_per_row, 4);
    EXPECT_EQ(block->rows[0], 2);  // red
    EXPECT_EQ(block->rows[1], 0);  // transparent: the key
    exchange.release();

    // 8-bit: a white pixel must not take the key index 254 even though its entry is white.
    std::uint8_t palette[256 * 3] = {};
    // Entries 250..255 are all white, so the key entry 254 matches white exactly; an opaque white
    // pixel is expected to take 250 and not the key.
    std::memset(palette + 3 * 250, 255, 3 * 6);
    auto white = std::make_unique<HT_Shared_Image>(HT_Shared_Image::FORMAT_ROW_SOURCE, 1, 1,
                                                   std::vector<HT_RGBA>{{255, 255, 255, 255}});
    Row_Exchange white_exchange{*white->row_source()};
    HT_Image_Row_Request w = request_for(*white->row_source(), 0, 0, 8, palette);
    w.key[0] = 254, w.key[1] = 0;
    ASSERT_NE(white_exchange.request(w), nullptr);
    EXPECT_EQ(white_exchange.block->rows[0], 250);
    white_exchange.release();
}

TEST_F(Host_Shared_Image_Test, one_bit_rows_are_packed_most_significant_bit_first)
{
    // Index 0 is white and index 1 black, so each black pixel sets a bit.
    std::uint8_t table[256 * 3] = {255, 255, 255, 0, 0, 0};
    auto image = std::make_unique<HT_Shared_Image>(HT_Shared_Image::FORMAT_ROW_SOURCE, 10, 1,
                                                   std::vector<HT_RGBA>(10, HT_RGBA{0, 0, 0, 255}));
    Row_Exchange exchange{*image->row_source()};
    HT_Image_Row_Request r = request_for(*image->row_source(), 0, 0, 1, table);
    ASSERT_NE(exchange.request(r), nullptr);
    EXPECT_EQ(exchange.block->bytes_per_row, 4);
    // Ten set bits, most significant first: all eight of the first byte and the top two of the
    // second, 0xC0; the 2 bytes of data are padded to 4.
    EXPECT_EQ(exchange.block->rows[0], 0xFF);
    EXPECT_EQ(exchange.block->rows[1], 0xC0);
    exchange.release();
}

TEST_F(Host_Shared_Image_Test, a_clip_polygon_makes_the_pixels_outside_it_transparent)
{
    auto image = std::make_unique<HT_Shared_Image>(HT_Shared_Image::FORMAT_ROW_SOURCE, 4, 1,
                                                   std::vector<HT_RGBA>(4, RED));
    // The transform places source column c at device column 100 + c on row 50.
    image->set_transform({1, 0, 100, 0, 1, 50, 0, 0, 1});
    Row_Exchange exchange{*image->row_source()};
    HT_Image_Row_Request r = request_for(*image->row_source(), 0, 0, 32, nullptr);
    // Device columns 100 and 101 (source columns 0 and 1) lie inside, 102 on the edge does not.
    const std::int32_t polygon[8] = {99, 49, 102, 49, 102, 51, 99, 51};
    r.clip_polygon = polygon;
    r.clip_values[0] = 4;
    ASSERT_NE(exchange.request(r), nullptr);
    // Pixels 0 and 1 keep alpha 255, while pixel 2, at device column 102 on the clip edge, becomes
    // transparent, alpha 0 with the key's first byte 0x2A.
    EXPECT_EQ(exchange.block->rows[3], 255);
    EXPECT_EQ(exchange.block->rows[4 + 3], 255);
    EXPECT_EQ(exchange.block->rows[8 + 3], 0);
    EXPECT_EQ(exchange.block->rows[8], 0x2A);
    exchange.release();
}

TEST_F(Host_Shared_Image_Test, test_controls_answer_status_words_or_no_block_and_faults_are_counted)
{
    auto image = small_picture(false);
    HT_Image_Row_Source& source = *image->row_source();
    Row_Exchange exchange{source};
    // Per the checks below, the first request gets status[1] = 0, the second gets status[1] = 7
    // and the third gets no block.
    image->answer_status_on_request(2, 0, 7);
    image->answer_null_on_request(3);
    HT_Image_Row_Request r = request_for(source, 0, 0, 32, nullptr);
    ASSERT_NE(exchange.request(r), nullptr);
    EXPECT_EQ(exchange.block->status[1], 0);
    exchange.release();
    ASSERT_NE(exchange.request(r), nullptr);
    EXPECT_EQ(exchange.block->status[1], 7);
    exchange.release();
    EXPECT_EQ(exchange.request(r), nullptr);
    // Every request is recorded, the one answered with no block included.
    EXPECT_EQ(image->requests().size(), 3u);
    EXPECT_EQ(image->protocol_fault_count(), 0);

    // A request without the busy flag and a release with it set are both faults.
    source.busy = 0;
    // Requesting with busy clear and releasing with busy set count as two faults.
    HT_Image_Row_Block* block = source.request(&r, source.context, &source.state);
    ASSERT_NE(block, nullptr);
    source.busy = 1;
    source.release(block, source.context, source.state);
    EXPECT_EQ(image->protocol_fault_count(), 2);
}

TEST_F(Host_Shared_Image_Test, requests_it_cannot_answer_get_no_block)
{
    auto image = small_picture(false);
    Row_Exchange exchange{*image->row_source()};
    // Rejected in turn: a depth of 16 bits, an 8-bit request with no colour table, first above
    // last, and a request whose byte count cannot be represented.
    HT_Image_Row_Request bad_bits = request_for(*image->row_source(), 0, 1, 16, nullptr);
    EXPECT_EQ(exchange.request(bad_bits), nullptr);
    HT_Image_Row_Request no_table = request_for(*image->row_source(), 0, 1, 8, nullptr);
    EXPECT_EQ(exchange.request(no_table), nullptr);
    HT_Image_Row_Request upside_down = request_for(*image->row_source(), 1, 0, 32, nullptr);
    EXPECT_EQ(exchange.request(upside_down), nullptr);
    // The widest and tallest request the fields can state: far too large, and its byte count
    // overflows 64 bits.
    HT_Image_Row_Request huge = request_for(*image->row_source(), INT32_MIN, INT32_MAX, 32, nullptr);
    huge.x0 = huge.x0_again = INT32_MIN;
    huge.x1 = huge.x1_again = INT32_MAX;
    EXPECT_EQ(exchange.request(huge), nullptr);
    // No rejected request leaves a block held.
    EXPECT_EQ(image->held_block_count(), 0u);
}

// A device that only records the colour rows the host hands to it.
class Recording_Device : public HT_Renderer_Data {
public:
    // The signature matches the RGB32 image action. It copies six words, the 3 x 2 picture's pixel
    // count, so a larger picture would be recorded only in part.
    static void draw(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                     const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint32_t* rows)
    {
        auto* self = static_cast<Recording_Device*>(device);
        self->first = *first;
        self->second = *second;
        self->row_bytes = row_bytes;
        self->rows.assign(rows, rows + 6);
    }
    HT_DCI_Point first, second;
    std::int32_t row_bytes = 0;
    std::vector<std::uint32_t> rows;
};

TEST_F(Host_Shared_Image_Test, standard_drawing_hands_the_whole_picture_to_the_colour_row_action)
{
    auto image = small_picture(false);
    // Created with new and given a reference here, which release_reference drops at the end.
    auto* device = new Recording_Device;
    device->add_reference();
    device->set_standard_actions(false);
    device->set_action(ACTION_DRAW_RGB32_IMAGE, &Recording_Device::draw);
    const HT_DCI_Point at{20, 300, 0};
    // The image is drawn with a null rendition.
    HD_Standard_Draw_DCI_Image(device, nullptr, &at, image.get());
    EXPECT_EQ(device->first.x, 20);
    EXPECT_EQ(device->first.y, 300);
    EXPECT_EQ(device->second.x, 22);
    // The picture's top row sits at the given y = 300 and the next row goes down to 299, while x
    // runs 20..22 across its three columns.
    EXPECT_EQ(device->second.y, 299);
    // 3 pixels x 4 bytes per row.
    EXPECT_EQ(device->row_bytes, 12);
    ASSERT_EQ(device->rows.size(), 6u);
    EXPECT_EQ(device->rows[0], 0xFFFF0000u);  // red as B, G, R, alpha from the lowest byte
    // Word 3 is the bottom row's first pixel.
    EXPECT_EQ(device->rows[3], 0xFF0000FFu);  // blue
    device->release_reference();
}

}  // namespace
