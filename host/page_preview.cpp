/*
 * Reduces the first page of PWG printer data to a PNG preview by box averaging. preview_size picks
 * one whole reduction factor for both sides, and write_page_preview reads that many rows of
 * three-byte pixels at a time, sums each block's samples per column group and writes one averaged
 * row per band.
 */
#include "host/page_preview.h"

#include <vector>

#include "host/png_file.h"

Preview_Size preview_size(std::uint32_t page_width, std::uint32_t page_height) {
    const std::uint32_t longest = std::max(page_width, page_height);
    Preview_Size size;
    // For a 7016 x 4961 page: (7016 + 1999) / 2000 = 4, so the preview is 1754 x 1241; the max
    // keeps the factor at 1 for a page of zero size.
    size.factor = std::max<std::uint32_t>(1, (longest + PREVIEW_MAX_EDGE - 1) / PREVIEW_MAX_EDGE);
    size.width = (page_width + size.factor - 1) / size.factor;
    size.height = (page_height + size.factor - 1) / size.factor;
    return size;
}

Pwg_Page write_page_preview(const std::string& pwg_path, const std::string& png_path) {
    Pwg_Reader reader(pwg_path);
    Pwg_Page page;
    if (!reader.next_page(page))
        throw Pwg_Error("the printer data " + pwg_path + " holds no page");
    const Preview_Size size = preview_size(page.width, page.height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(page.width) * 3);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(size.width) * 3);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size.width) * 3);
    Png_Writer writer;
    writer.open(png_path, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height));
    for (std::uint32_t top = 0; top < page.height; top += size.factor) {
        // The last band may be short: with 4961 rows and factor 4 it starts at row 4960 and holds
        // one row.
        const std::uint32_t rows = std::min(size.factor, page.height - top);
        std::fill(sums.begin(), sums.end(), 0);
        for (std::uint32_t r = 0; r < rows; ++r) {
            reader.read_row(row.data());
            for (std::uint32_t x = 0; x < page.width; ++x)
                for (int c = 0; c < 3; ++c)
                    sums[(x / size.factor) * 3 + c] += row[x * 3 + c];
        }
        for (std::uint32_t p = 0; p < size.width; ++p) {
            // The last block of columns may be narrower, and samples counts only real pixels, so
            // edge means are not darkened; adding samples / 2 rounds to the nearest value.
            const std::uint32_t columns = std::min(size.factor, page.width - p * size.factor);
            const std::uint32_t samples = columns * rows;
            for (int c = 0; c < 3; ++c)
                out[p * 3 + c] = static_cast<std::uint8_t>((sums[p * 3 + c] + samples / 2) / samples);
        }
        writer.write_row(out.data());
    }
    writer.finish();
    return page;
}
