/*
 * Tests the readers of drawing and plot configuration documents. Bad input must end in an
 * Input_Error whose message names the place as a member path such as elements[0].points[1][0],
 * after the file name when read from a file. Images are opened relative to the folder given with
 * the drawing, each file is decoded once and shared between elements, and damaged or non-regular
 * files are refused when the drawing is read, whether pixels are decoded at once or while drawing.
 * The bundled samples and a plot configuration's typed custom items are read as well.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "host/drawing_reader.h"
#include "host/plot_config.h"
#include "host/png_file.h"
#include "host/png_row_decoder.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Wraps the elements in the smallest readable header, a 100 by 100 drawing, so each case differs
// from a valid document only in what it tests.
json drawing_with(json elements) {
    return json{{"format", "plothost-drawing"}, {"version", 1}, {"size", {100, 100}}, {"elements", elements}};
}

// Returns the Input_Error message, or an empty string when the document reads; other exceptions
// pass through. Images are looked for in folder, by default the working directory.
std::string reading_error(const json& document, const std::string& folder = ".") {
    try {
        read_drawing(document, folder);
    } catch (const Input_Error& error) {
        return error.what();
    }
    return "";
}

TEST(Drawing_Reader, RefusesFaultyDrawingsNamingThePlace) {
    const json square = {{"type", "polygon"}, {"points", {{0, 0}, {1, 0}, {1, 1}}}};
    json nested = {{"type", "group"}, {"elements", json::array()}};
    // Forty wraps around the innermost empty group give 41 levels, beyond the limit of 32.
    for (int i = 0; i < 40; ++i)
        nested = {{"type", "group"}, {"elements", {nested}}};
    struct Case {
        json document;
        const char* message;
    };
    // Messages are matched as substrings, so text before or after them is allowed; 1e9 is out of
    // range as a coordinate, 256 as a colour component.
    const Case cases[] = {
        {json{{"format", "other"}, {"version", 1}, {"size", {1, 1}}, {"elements", json::array()}},
         "format: expected \"plothost-drawing\""},
        {drawing_with({{{"type", "polyline"}, {"points", {{0, 0}}}}}), "elements[0].points: expected 2 to"},
        {drawing_with({{{"type", "line"}, {"points", {{0, 0}, {1, 1}, {2, 2}}}}}), "expected 2 points, found 3"},
        {drawing_with({{{"type", "polyline"}, {"points", {{0, 0}, {1e9, 1}}}}}), "points[1][0]: 1e+09 is out of range"},
        {drawing_with({{{"type", "polygon"}, {"points", {{0, 0}, {1, 0}, {1, 1}}}, {"colour", {1, 2, 3}}}}),
         "elements[0]: unknown member \"colour\""},
        {drawing_with({{{"type", "dots"}, {"points", {{0, 0}}}, {"color", {0, 256, 0}}}}),
         "color[1]: 256 is out of range"},
        {drawing_with({{{"type", "circle"}}}), "unknown element type \"circle\""},
        {drawing_with({{{"type", "group"}, {"clip", {{0, 0}, {5, 0}, {5, 5}}},
                        {"elements", {{{"type", "group"}, {"clip", {{0, 0}, {1, 0}, {1, 1}}}, {"elements", {square}}}}}}}),
         "elements[0].elements[0].clip: a clipped group lies inside another clipped group"},
        {drawing_with({nested}), "groups nest deeper than 32 levels"},
        {drawing_with({{{"type", "image"}, {"file", "logo.png"}, {"position", {0, 0}}, {"size", {1, 1}},
                        {"transfer", "tiles"}}}),
         "transfer: expected \"rows\" or \"shared_image\""},
    };
    for (const Case& c : cases) {
        const std::string message = reading_error(c.document);
        // A document that reads without error gives an empty message, which fails this check.
        EXPECT_NE(message.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << message;
    }
}

TEST(Drawing_Reader, ReadsImagesRelativeToTheDrawingAndRefusesDamagedOnes) {
    Temporary_Folder folder("plothost-reader");
    {
        // Six bytes for two pixels, red then blue.
        Png_Writer writer;
        writer.open((folder.path / "two.png").string(), 2, 1);
        const std::uint8_t row[6] = {255, 0, 0, 0, 0, 255};
        writer.write_row(row);
        writer.finish();
    }
    const json image = {{"type", "image"}, {"file", "two.png"}, {"position", {1, 2}}, {"size", {4, 2}}};
    // The file name is resolved against the folder passed here, not the working directory.
    const Drawing drawing = read_drawing(drawing_with({image, image}), folder.path.string());
    const auto& first = std::get<Drawing_Image>(drawing.content.elements[0]);
    const auto& second = std::get<Drawing_Image>(drawing.content.elements[1]);
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image, second.image);  // decoded once
    EXPECT_EQ(first.image->width, 2);
    // Decoding adds an alpha of 255 to each pixel: red and blue become 255,0,0,255 and
    // 0,0,255,255.
    EXPECT_EQ(first.image->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));

    // A PNG cut short, and a file that is no PNG.
    const auto bytes = fs::file_size(folder.path / "two.png");
    fs::copy_file(folder.path / "two.png", folder.path / "cut.png");
    // Dropping the last 20 bytes keeps the PNG signature but truncates the data, so the reader
    // must tell a damaged PNG from a file that is no PNG at all.
    fs::resize_file(folder.path / "cut.png", bytes - 20);
    std::ofstream(folder.path / "text.png") << "not an image";
    json cut = image, text = image;
    cut["file"] = "cut.png";
    text["file"] = "text.png";
    EXPECT_NE(reading_error(drawing_with({cut}), folder.path.string()).find("cut.png is damaged"), std::string::npos);
    EXPECT_NE(reading_error(drawing_with({text}), folder.path.string()).find("is not a PNG file"), std::string::npos);

    // Decoded while drawn: the same file decoded once, the same refusals when the drawing is read.
    const Drawing later = read_drawing(drawing_with({image, image}), folder.path.string(), Image_Decoding::while_drawing);
    const auto& later_first = std::get<Drawing_Image>(later.content.elements[0]);
    ASSERT_TRUE(later_first.image && later_first.image->decoding);
    EXPECT_EQ(later_first.image, std::get<Drawing_Image>(later.content.elements[1]).image);
    EXPECT_EQ(later_first.image->width, 2);
    EXPECT_EQ(later_first.image->height, 1);
    const auto later_error = [&](const json& element) {
        try {
            read_drawing(drawing_with({element}), folder.path.string(), Image_Decoding::while_drawing);
        } catch (const Input_Error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // Here the message also names the element's place, elements[0].file.
    EXPECT_NE(later_error(cut).find("elements[0].file: the image "), std::string::npos) << later_error(cut);
    EXPECT_NE(later_error(cut).find("cut.png is damaged"), std::string::npos);
    EXPECT_NE(later_error(text).find("is not a PNG file"), std::string::npos);
}

// A number beyond a double is refused like any other bad value, with the file and the place.
TEST(Drawing_Reader, RefusesNumbersBeyondADoubleNamingFileAndPlace) {
    Temporary_Folder folder("plothost-reader");
    // Given as text so the out-of-range numbers reach the reader as written: -1e400 in a
    // coordinate, 1e999 inside an unknown member, 1e400 in size and in copies, each reported with
    // file name and member path.
    const std::string drawing =
        R"({"format": "plothost-drawing", "version": 1, "size": [100, 100], "elements": [)"
        R"({"type": "polyline", "points": [[0, 0], [-1e400, 5]]}]})";
    const std::string unknown_member =
        R"({"format": "plothost-drawing", "version": 1, "size": [100, 100], "elements": [], "extra": {"a": [1e999]}})";
    const std::string after_a_number =
        R"({"format": "plothost-drawing", "version": 1, "size": [100, 1e400], "elements": []})";
    const std::string config = R"({"format": "plothost-plot", "version": 1, "copies": 1e400,)"
                               R"( "media": {"source": "P0", "name": "A4_Roll_Paper_Portrait"},)"
                               R"( "output": {"file": "out.prn"}})";
    struct Case {
        const char* file;
        const std::string& text;
        bool is_drawing;
        const char* place;
    };
    const Case cases[] = {
        {"drawing.json", drawing, true, "drawing.json: elements[0].points[1][0]: the number -1e400 is beyond"},
        {"unknown.json", unknown_member, true, "unknown.json: extra.a[0]: the number 1e999 is beyond"},
        {"size.json", after_a_number, true, "size.json: size[1]: the number 1e400 is beyond"},
        {"plot.json", config, false, "plot.json: copies: the number 1e400 is beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Written to a file so the reader is given a path and puts the file name in its message.
        const std::string path = folder.write(c.file, c.text).string();
        try {
            if (c.is_drawing)
                read_drawing(path);
            else
                read_plot_config(path);
            ADD_FAILURE() << "read without an error";
        } catch (const Input_Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos) << error.what();
        }
    }
}

// A FIFO (or any file that is not a regular one) would block the reader for ever.
TEST(Drawing_Reader, RefusesAFifoAsDrawingOrImageWithoutWaiting) {
    Temporary_Folder folder("plothost-reader");
    const fs::path fifo = folder.path / "pipe.png";
    // Opening a FIFO for reading blocks until a writer opens it, so a reader that does not check
    // the file type first would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const json image = {{"type", "image"}, {"file", "pipe.png"}, {"position", {0, 0}}, {"size", {4, 2}}};
    // The first reader meets the FIFO as an image inside a drawing, the second as the drawing file
    // itself.
    const std::function<void()> readers[] = {
        [&] { read_drawing(drawing_with({image}), folder.path.string()); },
        [&] { read_drawing(fifo.string()); },
    };
    for (const auto& read : readers) {
        // The read runs on its own thread so the test can time out instead of hanging; an
        // Input_Error gives its message, success an empty string.
        auto reading = std::async(std::launch::async, [&read]() -> std::string {
            try {
                read();
            } catch (const Input_Error& error) {
                return error.what();
            }
            return "";
        });
        if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the reader waits on the FIFO";
            // Release the blocked reader: a writer that opens and closes the FIFO.
            std::ofstream(fifo) << "";
        }
        // get waits for the thread, which the writer above has released if it was blocked; without
        // that release the test would never end, since a future from std::async also waits in its
        // destructor.
        const std::string message = reading.get();
        EXPECT_NE(message.find("pipe.png"), std::string::npos) << message;
        EXPECT_NE(message.find("not a regular file (a FIFO)"), std::string::npos) << message;
    }
}

TEST(Drawing_Reader, TheBundledSamplesRead) {
    // The samples are read from the source tree as shipped, and each plot configuration must name
    // an output file.
    const fs::path samples = fs::path(SOURCE_ROOT) / "host/samples";
    const Drawing sheet = read_drawing((samples / "sheet.json").string());
    EXPECT_TRUE(sheet.scale_to_sheet);
    EXPECT_GT(sheet.content.elements.size(), 50u);
    for (const char* name : {"plot-a3.json", "plot-a3-substitute.json", "plot-arch-e.json"}) {
        const Plot_Config config = read_plot_config((samples / name).string());
        EXPECT_FALSE(config.output_file.empty()) << name;
    }
}

TEST(Plot_Config_Reader, TakesCustomItemsByTheirKindAndDefaultsTheBackgroundToWhite) {
    const json document = {{"format", "plothost-plot"},
                           {"version", 1},
                           {"media", {{"source", "P2"}, {"name", "A3_Sheet"}, {"printable_area", {1, 200, 2, 300}}}},
                           {"color_depth", 1},
                           {"resolution", "720dpi"},
                           {"custom", {{"RASTER_Draw2Black", true}, {"RASTER_RGB_Swap1_IndexColor", {0x10, 0x20, 0x30}},
                                       {"FeedOffset_720", -17}}},
                           {"output", {{"device", "/dev/null"}}}};
    const Plot_Config config = read_plot_config(document);
    // color_depth and resolution each hold either a number or a string; these arrive as the number
    // and the string.
    EXPECT_EQ(std::get<std::int32_t>(config.color_depth), 1);
    EXPECT_EQ(std::get<std::string>(config.resolution), "720dpi");
    ASSERT_TRUE(config.printable_area);
    EXPECT_FLOAT_EQ((*config.printable_area)[3], 300.0f);
    // Three items are given but four are read: the reader puts RASTER_RGB_Back_Color first with
    // white, 0xFFFFFF.
    ASSERT_EQ(config.custom_items.size(), 4u);
    EXPECT_EQ(config.custom_items[0].key, "RASTER_RGB_Back_Color");
    EXPECT_EQ(config.custom_items[0].value, 0xFFFFFF);
    bool seen_swap = false;
    for (const Custom_Item_Setting& item : config.custom_items) {
        if (item.key == "RASTER_Draw2Black") {
            EXPECT_TRUE(item.is_boolean);
        }
        if (item.key == "RASTER_RGB_Swap1_IndexColor") {
            seen_swap = true;
            EXPECT_FALSE(item.is_boolean);
            // The three components are packed with the first in the lowest byte: 0x10, 0x20, 0x30
            // give 0x302010.
            EXPECT_EQ(item.value, 0x302010);
        }
        if (item.key == "FeedOffset_720") {
            EXPECT_EQ(item.value, -17);
        }
    }
    EXPECT_TRUE(seen_swap);
    EXPECT_EQ(config.output_device, "/dev/null");

    json both_outputs = document;
    both_outputs["output"] = {{"device", "a"}, {"file", "b"}};
    // Naming both a device and a file as output is refused.
    EXPECT_THROW(read_plot_config(both_outputs), Input_Error);
    json boolean_as_number = document;
    boolean_as_number["custom"]["RASTER_ChangeColor"] = 1;
    // RASTER_ChangeColor given as the number 1 is refused, so for this key the reader requires a
    // JSON boolean.
    EXPECT_THROW(read_plot_config(boolean_as_number), Input_Error);
}

}  // namespace
