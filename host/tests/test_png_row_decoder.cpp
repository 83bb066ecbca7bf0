// PNG files checked chunk by chunk when they are opened, and decoded row by row on a thread
// of their own.

#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "host/png_chunks.h"
#include "host/png_file.h"
#include "host/png_row_decoder.h"
#include "host/tests/png_bytes.h"
#include "tests/temporary_folder.h"

namespace {

using namespace png_bytes;

// Adapts a std::string to the pointer-and-size interface; an empty result means the file passed
// every check.
std::string chunk_fault(const std::string& file) {
    return png_chunk_fault(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

TEST(Png_Chunks, EveryChunkIsCheckedFromTheSignatureToIend) {
    const std::string sound = rgb_file(4, 3);
    // The signature takes 8 bytes and IHDR takes 4 + 4 + 13 + 4 = 25, so the first chunk after
    // IHDR starts at byte 33, as the expected messages say.
    const std::string head = SIGNATURE + rgb_header(4, 3);  // IHDR is bytes 8 to 32
    std::string flipped = sound;
    // 33 + 8 + 2 skips that chunk's length and type fields, so one bit of the third data byte
    // flips while the CRC stays as written.
    flipped[33 + 8 + 2] ^= 0x01;  // inside the IDAT data
    std::string too_long = head;
    // 0x80000000 is 2^31, one more than the largest length a chunk may declare.
    put_u32(too_long, 0x80000000u);
    too_long += "IDATdata";
    struct Case {
        const char* name;
        std::string file;
        const char* fault;
    };
    // The file ends with the 12-byte IEND chunk. Cutting 12 bytes removes it exactly; cutting 14
    // also takes 2 bytes of the IDAT CRC; cutting 5 leaves IEND partly there. Bytes after IEND and
    // unknown ancillary chunks are accepted.
    const Case cases[] = {
        {"sound", sound, ""},
        {"bytes after IEND", sound + "trailing", ""},
        {"an unknown ancillary chunk", head + chunk("abCD", "x") + chunk("IDAT", deflated(rgb_rows(4, 3))) +
                                           chunk("IEND", ""),
         ""},
        {"no signature", "GIF89a" + sound.substr(6), "no PNG signature"},
        {"cut inside IDAT", sound.substr(0, sound.size() - 14), "the file ends inside its IDAT chunk"},
        {"cut before IEND", sound.substr(0, sound.size() - 12), "the file ends before its IEND chunk"},
        {"cut inside the last frame", sound.substr(0, sound.size() - 5), "the file ends before its IEND chunk"},
        {"a byte of data changed", flipped, "the IDAT chunk at byte 33 has a wrong CRC"},
        {"a type that is no word", head + chunk("ID4T", "abc") + chunk("IEND", ""),
         "a chunk at byte 33 has no valid type"},
        {"a length beyond 2^31 - 1", too_long, "the IDAT chunk at byte 33 is longer than a chunk may be"},
        {"IHDR not first", SIGNATURE + chunk("tEXt", "a") + rgb_header(4, 3) + chunk("IEND", ""),
         "the file does not begin with an IHDR chunk"},
        {"an unknown critical chunk", head + chunk("ABCD", "") + chunk("IEND", ""), "unknown critical chunk ABCD"},
        {"no image data", head + chunk("IEND", ""), "the file holds no image data"},
    };
    // Each case expects the exact fault text, and "" expects the file to pass.
    for (const Case& c : cases)
        EXPECT_EQ(chunk_fault(c.file), c.fault) << c.name;
}

// Writes an interlaced (Adam7) RGB file of the rgb_rows pattern with libpng.
bool write_interlaced(const std::string& path, std::uint32_t width, std::uint32_t height) {
    // The file is opened before libpng is set up, so every failure path below must close it.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const std::string raw = rgb_rows(width, height);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<char*>(raw.data())) + y * (1 + 3 * width) + 1;
    // libpng long-jumps back here on a write error; the branch frees both structures and closes
    // the file before reporting failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // With interlace handling on, png_write_image writes all seven Adam7 passes from the full
    // rows.
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may only fail to reach the disk at fclose, so its result decides success.
    return std::fclose(file) == 0;
}

// Rows of the rgb_rows pattern that differ from it, as "x,y" of the first wrong pixel.
std::string first_wrong_pixel(const Png_Row_Decoder& decoder) {
    // Rows hold 4 bytes per pixel. The expected pixel is (x, y, x + y), each modulo 256, with
    // alpha 255: pixel 300,256 must be 44,0,44,255.
    for (std::int32_t y = 0; y < decoder.height(); ++y) {
        const std::uint8_t* row = decoder.row(y);
        for (std::int32_t x = 0; x < decoder.width(); ++x) {
            const std::uint8_t* p = row + 4 * x;
            if (p[0] != (x & 0xFF) || p[1] != (y & 0xFF) || p[2] != ((x + y) & 0xFF) || p[3] != 255)
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

// 301 by 257 goes past 256 in both directions, so the modulo-256 wrap of the pattern is exercised.
TEST(Png_Row_Decoder, HandsOutEveryRowAsDecodedPlainOrInterlaced) {
    Temporary_Folder folder("plothost-png");
    folder.write("plain.png", rgb_file(301, 257));
    ASSERT_TRUE(write_interlaced((folder.path / "interlaced.png").string(), 37, 23));
    for (const char* name : {"plain.png", "interlaced.png"}) {
        SCOPED_TRACE(name);
        const Png_Row_Decoder decoder((folder.path / name).string());
        EXPECT_EQ(first_wrong_pixel(decoder), "");
        // Once every row has been read, waiting for the decoder must not throw.
        EXPECT_NO_THROW(decoder.wait_for_all_rows());
    }
    const Png_Row_Decoder plain((folder.path / "plain.png").string());
    EXPECT_EQ(plain.width(), 301);
    EXPECT_EQ(plain.height(), 257);
    const Rgba_Image whole = read_png((folder.path / "interlaced.png").string());
    ASSERT_EQ(whole.pixels.size(), 37u * 23u * 4u);
    // (22 * 37 + 36) * 4 + 2 = 3402 is the blue byte of pixel 36,22, which must be 36 + 22 = 58.
    EXPECT_EQ(whole.pixels[(22u * 37u + 36u) * 4u + 2u], 36 + 22);  // the last pixel's blue
}

// Files whose every chunk is sound but whose image data is not: they open, and the damage
// shows when the rows are asked for, for every row, also those decoded before it was found.
TEST(Png_Row_Decoder, DamageOnlyInflatingFindsShowsWhenTheRowsAreAskedFor) {
    Temporary_Folder folder("plothost-png");
    const std::string good = deflated(rgb_rows(64, 40));
    std::string garbled = good;
    // The XOR starts halfway, so the first part of the stream still inflates into rows, and stops
    // 4 bytes before the end, which leaves the trailing zlib checksum untouched.
    for (std::size_t i = garbled.size() / 2; i < garbled.size() - 4; ++i)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"bad.png", rgb_file(64, 40, garbled)},
        {"short.png", rgb_file(64, 40, deflated(rgb_rows(64, 20)))},
        {"noise.png", rgb_file(64, 40, std::string(300, '\x7F'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(c.name, c.file).string();
        std::unique_ptr<Png_Row_Decoder> decoder;
        // The chunks are all sound, so opening must succeed; the damage may only show once
        // decoding meets it.
        ASSERT_NO_THROW(decoder = std::make_unique<Png_Row_Decoder>(path));
        try {
            decoder->wait_for_all_rows();
            ADD_FAILURE() << "the damage was not found";
        } catch (const Png_Error& error) {
            EXPECT_NE(std::string(error.what()).find("the image " + path + " is damaged: "), std::string::npos)
                << error.what();
        }
        // Row 0 may already have been decoded before the damage was found, but it must still
        // throw.
        EXPECT_THROW(decoder->row(0), Png_Error);
        EXPECT_THROW(read_png(path), Png_Error);
    }
}

// Each case must fail in the constructor with the exact text "the image <path>" followed by the
// message.
TEST(Png_Row_Decoder, RefusesAtOnceWhatTheFileAndItsHeaderShow) {
    Temporary_Folder folder("plothost-png");
    const std::string sound = rgb_file(4, 3);
    struct Case {
        const char* name;
        std::string file;
        std::string message;  // after the path
    };
    // 8193 * 8193 = 67125249 pixels, just over the 8192 * 8192 = 67108864 limit. The empty
    // deflated data never matters, because the header alone refuses both files.
    const Case cases[] = {
        {"empty.png", "", " is not a PNG file"},
        {"text.png", "not an image at all", " is not a PNG file"},
        {"cut.png", sound.substr(0, sound.size() - 20), " is damaged: the file ends inside its IDAT chunk"},
        {"large.png", rgb_file(8193, 8193, deflated("")), " is too large (more than 67108864 pixels)"},
        {"wide.png", rgb_file(40000, 1, deflated("")), " is damaged: Invalid IHDR data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(c.name, c.file).string();
        try {
            // The constructor must throw, so reaching the next line is itself a failure.
            Png_Row_Decoder decoder(path);
            ADD_FAILURE() << "opened";
        } catch (const Png_Error& error) {
            EXPECT_EQ(std::string(error.what()), "the image " + path + c.message);
        }
    }
}

// A decoder dropped while it decodes (a plot interrupted, a drawing destroyed early) stops
// its thread; one dropped after a failure or after its last row has nothing left to stop.
TEST(Png_Row_Decoder, ADecoderDroppedAtAnyTimeEndsItsThread) {
    Temporary_Folder folder("plothost-png");
    const std::string path = folder.write("large.png", rgb_file(1500, 1200)).string();
    // The decoder is dropped at once, after the first row, halfway, and after row 1199, the last
    // of 1200. The test passes only if its destructor returns in every case.
    for (int rows_waited : {0, 1, 600, 1200}) {
        SCOPED_TRACE(rows_waited);
        Png_Row_Decoder decoder(path);
        if (rows_waited > 0)
            decoder.row(rows_waited - 1);
    }
    const std::string bad = folder.write("bad.png", rgb_file(64, 40, std::string(300, '\x7F'))).string();
    // The failed decoder is dropped at the end of the test, after its thread has already stopped
    // on the damage.
    Png_Row_Decoder failed(bad);
    EXPECT_THROW(failed.wait_for_all_rows(), Png_Error);
}

}  // namespace
