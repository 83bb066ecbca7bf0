#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "host/drawing_reader.h"
#include "host/device_colors.h"
#include "host/drawing_renderer.h"
#include "host/png_file.h"
#include "host/tests/png_bytes.h"
#include "host/tests/recording_device.h"
#include "tests/temporary_folder.h"

namespace {

constexpr double DPI = 254.0;  // ten dots to the millimetre
constexpr std::int32_t WINDOW_WIDTH = 1000, WINDOW_HEIGHT = 800;

// 2 x 2 pixels, top row first: red, green / blue, white; or black, white / white, black.
std::shared_ptr<const Rgba_Image> four_colors() {
    return std::make_shared<const Rgba_Image>(
        Rgba_Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
}
std::shared_ptr<const Rgba_Image> checkers() {
    return std::make_shared<const Rgba_Image>(
        Rgba_Image{2, 2, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}});
}

Drawing image_drawing(std::shared_ptr<const Rgba_Image> pixels, Drawing_Point at, double size,
                      Image_Transfer transfer = Image_Transfer::rows) {
    Drawing drawing;
    drawing.width_mm = 100;
    drawing.height_mm = 80;
    drawing.content.elements.push_back(Drawing_Image{"test.png", std::move(pixels), at, size, size, transfer});
    return drawing;
}

std::unique_ptr<Recording_Device> render(std::int32_t color_system, const Drawing& drawing) {
    auto device = std::make_unique<Recording_Device>(color_system, WINDOW_WIDTH, WINDOW_HEIGHT);
    Drawing_Renderer(*device, Page_Geometry{DPI, DPI, 100, 80, WINDOW_WIDTH, WINDOW_HEIGHT}).render(drawing);
    return device;
}

std::uint32_t word_at(const Recording_Device::Image_Call& call, int row, int column) {
    std::uint32_t word;
    std::memcpy(&word, &call.rows[static_cast<std::size_t>(row * call.row_bytes + 4 * column)], 4);
    return word;
}

TEST(Image_Renderer, ColourSystemsGetRowsInTheirOwnPixelForm) {
    struct Case {
        std::int32_t color_system;
        std::int32_t action;
        std::int32_t row_bytes;
    };
    for (const Case& c : {Case{0, ACTION_DRAW_INDEX8_IMAGE, 10}, Case{1, ACTION_DRAW_RGB32_IMAGE, 40},
                          Case{2, ACTION_DRAW_BITONAL_IMAGE, 2}}) {
        SCOPED_TRACE(c.color_system);
        auto device = render(c.color_system, image_drawing(c.color_system == 2 ? checkers() : four_colors(),
                                                           {10, 10}, 1.0));
        ASSERT_EQ(device->images.size(), 1u);
        const auto& call = device->images[0];
        EXPECT_EQ(call.action, c.action);
        // First corner: the top-left pixel; the first row is the image's top row.
        EXPECT_EQ(call.first.x, 100);
        EXPECT_EQ(call.first.y, 109);
        EXPECT_EQ(call.second.x, 109);
        EXPECT_EQ(call.second.y, 100);
        EXPECT_EQ(call.row_bytes, c.row_bytes);
        if (c.color_system == 0) {
            // Palette entries: 0 white (the background), 2 red, 3 green, 4 blue.
            EXPECT_EQ(call.rows[0], 2);
            EXPECT_EQ(call.rows[9], 3);
            EXPECT_EQ(call.rows[90], 4);
            EXPECT_EQ(call.rows[99], 0);
        } else if (c.color_system == 1) {
            EXPECT_EQ(word_at(call, 0, 0), 0xFFFF0000u);  // host colours: B low, then G, R, alpha
            EXPECT_EQ(word_at(call, 0, 9), 0xFF00FF00u);
            EXPECT_EQ(word_at(call, 9, 0), 0xFF0000FFu);
            EXPECT_EQ(word_at(call, 9, 9), 0xFFFFFFFFu);
        } else {
            // Bitonal format 3 (white background): set bits are the dark pixels.
            EXPECT_EQ(call.bitonal_format, 3);
            EXPECT_EQ(call.rows[0], 0xF8);
            EXPECT_EQ(call.rows[1] & 0xC0, 0x00);
            EXPECT_EQ(call.rows[18], 0x07);
            EXPECT_EQ(call.rows[19] & 0xC0, 0xC0);
        }
    }
}

// An enlarged image repeats each source row over several device rows, across the bands it is
// handed over in: every device row still shows the source row nearest to it. Source row k
// (of 7, top first) is grey level 10 * (k + 1); 7 rows over 750 dots give each about 107.
TEST(Image_Renderer, RepeatedRowsOfAnEnlargedImageAreRightAcrossBands) {
    Rgba_Image source{3, 7, {}};
    for (int k = 0; k < 7; ++k)
        for (int c = 0; c < 3; ++c)
            source.pixels.insert(source.pixels.end(), {static_cast<std::uint8_t>(10 * (k + 1)),
                                                       static_cast<std::uint8_t>(10 * (k + 1)),
                                                       static_cast<std::uint8_t>(10 * (k + 1)), 255});
    auto device = render(1, image_drawing(std::make_shared<const Rgba_Image>(std::move(source)), {0, 0}, 75.0));
    ASSERT_GT(device->images.size(), 3u) << "the image should go over in several bands";
    std::int32_t device_row = 0;  // from the image's top
    for (const auto& call : device->images) {
        for (std::int32_t r = 0; r <= call.first.y - call.second.y; ++r, ++device_row) {
            // The nearest source row: the one holding the device row's centre.
            const std::int32_t k = (2 * device_row + 1) * 7 / (2 * 750);
            const std::uint32_t grey = 10u * static_cast<std::uint32_t>(k + 1);
            const std::uint32_t want = 0xFF000000u | grey << 16 | grey << 8 | grey;
            ASSERT_EQ(word_at(call, r, 0), want) << "device row " << device_row;
            ASSERT_EQ(word_at(call, r, 749), want) << "device row " << device_row;
        }
    }
    EXPECT_EQ(device_row, 750);
}

TEST(Image_Renderer, ImagesAreCutToTheWindowSoTheFirstCornerLiesInIt) {
    auto device = render(1, image_drawing(four_colors(), {-0.5, 79.5}, 1.0));
    ASSERT_EQ(device->images.size(), 1u);
    const auto& call = device->images[0];
    EXPECT_EQ(call.first.x, 0);
    EXPECT_EQ(call.first.y, 800);
    EXPECT_EQ(call.second.x, 4);
    EXPECT_EQ(call.second.y, 795);
    EXPECT_EQ(word_at(call, 0, 0), 0xFF00FF00u);  // the visible part is the top right: green
    EXPECT_TRUE(render(1, image_drawing(four_colors(), {200, 10}, 1.0))->images.empty());
}

TEST(Image_Renderer, RowImagesInAClippedGroupAreCutIntoSpansInsideTheOutline) {
    Drawing drawing = image_drawing(four_colors(), {10, 10}, 1.0);
    Drawing_Group group;
    group.clip = {{10, 10}, {11, 10}, {10, 11}};  // the lower-left half of the image
    group.elements = std::move(drawing.content.elements);
    drawing.content.elements.clear();
    drawing.content.elements.push_back(std::move(group));
    auto device = render(1, drawing);
    ASSERT_FALSE(device->images.empty());
    std::int32_t pixels = 0;
    for (const auto& call : device->images) {
        EXPECT_EQ(call.first.y, call.second.y);
        const std::int32_t y = call.first.y;
        EXPECT_EQ(call.first.x, 100);
        EXPECT_LT(call.second.x, 110 - (y - 100)) << y;  // inside x + y < 110
        pixels += call.second.x - call.first.x + 1;
    }
    EXPECT_EQ(pixels, 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST(Image_Renderer, ASharedImageIsMadeAtDeviceResolutionAndPlacedByItsTopLeftPoint) {
    auto transparent = std::make_shared<Rgba_Image>(*four_colors());
    transparent->pixels[15] = 0;  // the white pixel becomes transparent
    auto device = render(0, image_drawing(transparent, {10, 10}, 1.0, Image_Transfer::shared_image));
    EXPECT_TRUE(device->images.empty());
    ASSERT_EQ(device->shared_images.size(), 1u);
    const auto& call = device->shared_images[0];
    EXPECT_EQ(call.point.x, 100);
    EXPECT_EQ(call.point.y, 109);
    EXPECT_EQ(call.format_code, 8);
    EXPECT_EQ(call.width, 10);
    EXPECT_EQ(call.height, 10);
    EXPECT_EQ(call.pixels[0], (HT_RGBA{255, 0, 0, 255}));
    EXPECT_EQ(call.pixels[99].a, 0);
    EXPECT_EQ(call.transparent, 1);
    const double placed[9] = {1, 0, 100, 0, 1, 100, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(call.transform[i], placed[i]) << i;
}

// A drawing of one image file placed at (10, 10) mm, over `size_mm`, optionally in a group
// clipped to the triangle below the image's diagonal.
nlohmann::json image_file_drawing(const std::string& file, double width_mm, double height_mm, bool shared,
                                  bool clipped, double x = 10) {
    nlohmann::json image = {{"type", "image"},
                            {"file", file},
                            {"position", {x, 10}},
                            {"size", {width_mm, height_mm}},
                            {"transfer", shared ? "shared_image" : "rows"}};
    if (clipped)
        image = {{"type", "group"}, {"clip", {{x, 10}, {x + width_mm, 10}, {x, 10 + height_mm}}}, {"elements", {image}}};
    return {{"format", "plothost-drawing"}, {"version", 1}, {"size", {100, 80}}, {"elements", {image}}};
}

// What the device was given, written out for comparison.
std::string device_calls(const Recording_Device& device) {
    std::string calls;
    for (const auto& call : device.images)
        calls += std::to_string(call.action) + " " + std::to_string(call.first.x) + "," + std::to_string(call.first.y) +
                 " " + std::to_string(call.second.x) + "," + std::to_string(call.second.y) + " " +
                 std::string(call.rows.begin(), call.rows.end()) + "\n";
    for (const auto& call : device.shared_images) {
        calls += "shared " + std::to_string(call.width) + "x" + std::to_string(call.height);
        for (const HT_RGBA& p : call.pixels)
            calls += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(p.a)};
        calls += "\n";
    }
    return calls;
}

// Rows decoded while the image is drawn give the device what the image decoded first gives
// it, in every colour system and transfer, enlarged and reduced, clipped or not; and the
// pixels are those of the file (pixel (x, y) of the pattern is (x, y, x + y)).
TEST(Image_Renderer, AnImageDecodedWhileItIsDrawnGivesTheDeviceWhatTheWholeImageGives) {
    Temporary_Folder folder("plothost-image");
    folder.write("pattern.png", png_bytes::rgb_file(40, 30));
    const std::string where = folder.path.string();
    {
        const Drawing drawing = read_drawing(image_file_drawing("pattern.png", 4, 3, false, false), where,
                                             Image_Decoding::while_drawing);
        auto device = render(1, drawing);
        ASSERT_EQ(device->images.size(), 1u);
        for (int r : {0, 1, 17, 29})
            for (int c : {0, 1, 23, 39})
                ASSERT_EQ(word_at(device->images[0], r, c), host_color(c, r, c + r)) << r << "," << c;
    }
    struct Case {
        double width_mm, height_mm;
        bool shared, clipped;
    };
    const Case cases[] = {{4, 3, false, false}, {37, 29, false, false}, {2.1, 1.3, false, false},
                          {37, 29, false, true}, {37, 29, true, false}, {2.1, 1.3, true, false}};
    for (std::int32_t color_system : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(color_system) + ": " + std::to_string(c.width_mm) + (c.shared ? " shared" : "") +
                         (c.clipped ? " clipped" : ""));
            const nlohmann::json document = image_file_drawing("pattern.png", c.width_mm, c.height_mm, c.shared, c.clipped);
            const std::string whole =
                device_calls(*render(color_system, read_drawing(document, where, Image_Decoding::before_drawing)));
            const std::string streamed =
                device_calls(*render(color_system, read_drawing(document, where, Image_Decoding::while_drawing)));
            EXPECT_FALSE(whole.empty());
            EXPECT_TRUE(whole == streamed);
        }
    }
}

// Damage that only inflating finds stops the drawing with the image's error, also when none
// of the image is visible, so that it never depends on where the image lies.
TEST(Image_Renderer, AnImageThatCannotBeDecodedStopsTheDrawingWithItsError) {
    Temporary_Folder folder("plothost-image");
    const std::string path = folder.write("bad.png", png_bytes::rgb_file(40, 30, std::string(200, '\x7F'))).string();
    struct Case {
        const char* name;
        double x;
        bool shared;
    };
    for (const Case& c : {Case{"rows", 10, false}, Case{"shared", 10, true}, Case{"outside the window", 500, false}}) {
        SCOPED_TRACE(c.name);
        const Drawing drawing = read_drawing(image_file_drawing("bad.png", 4, 3, c.shared, false, c.x),
                                             folder.path.string(), Image_Decoding::while_drawing);
        try {
            render(1, drawing);
            ADD_FAILURE() << "drawn";
        } catch (const Png_Error& error) {
            EXPECT_NE(std::string(error.what()).find("the image " + path + " is damaged"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
