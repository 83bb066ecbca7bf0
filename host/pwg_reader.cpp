/*
 * Reads PWG Raster printer data through libcups from an open file, one page header and then its
 * rows at a time. Each page must be 8-bit RGB or grey with sane dimensions, and every row is
 * turned into 8-bit R, G, B. next_page must succeed before read_row is called for that page's
 * rows.
 */
#include "host/pwg_reader.h"

#include <cups/raster.h>

#include <cerrno>
#include <cstring>

Pwg_Reader::Pwg_Reader(const std::string& path) : m_path(path) {
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        throw Pwg_Error("cannot read the printer data " + path + ": " + std::strerror(errno));
    // libcups reads through read_bytes with the FILE as context, so the file must stay open as
    // long as m_raster.
    m_raster = cupsRasterOpenIO(&Pwg_Reader::read_bytes, m_file, CUPS_RASTER_READ);
    if (!m_raster) {
        // A constructor that throws runs no destructor, so the file is closed here.
        std::fclose(m_file);
        throw Pwg_Error("the printer data " + path + " is not PWG Raster");
    }
}

Pwg_Reader::~Pwg_Reader() {
    // The raster is closed before the file it reads from.
    cupsRasterClose(static_cast<cups_raster_t*>(m_raster));
    std::fclose(m_file);
}

long Pwg_Reader::read_bytes(void* context, unsigned char* buffer, unsigned long bytes) {
    const std::size_t read = std::fread(buffer, 1, bytes, static_cast<std::FILE*>(context));
    // Only a read of nothing with the stream's error set answers -1; a short or empty read at end
    // of file is passed on as a count.
    return read == 0 && std::ferror(static_cast<std::FILE*>(context)) ? -1 : static_cast<long>(read);
}

bool Pwg_Reader::next_page(Pwg_Page& page) {
    cups_page_header2_t header;
    if (!cupsRasterReadHeader2(static_cast<cups_raster_t*>(m_raster), &header))
        return false;
    const bool rgb = header.cupsBitsPerPixel == 24 &&
                     (header.cupsColorSpace == CUPS_CSPACE_SRGB || header.cupsColorSpace == CUPS_CSPACE_RGB);
    const bool grey = header.cupsBitsPerPixel == 8 &&
                      (header.cupsColorSpace == CUPS_CSPACE_SW || header.cupsColorSpace == CUPS_CSPACE_W);
    if (header.cupsBitsPerColor != 8 || (!rgb && !grey))
        throw Pwg_Error("the printer data " + m_path + " holds a page of " + std::to_string(header.cupsBitsPerPixel) +
                        " bits per pixel in colour space " + std::to_string(header.cupsColorSpace) +
                        "; only 8-bit RGB and grey pages are read");
    // The edge limit keeps width x 24 below 2^25, so the bytes-per-line product cannot overflow; a
    // 1000-pixel RGB page must have 3000 bytes per line.
    if (header.cupsWidth == 0 || header.cupsHeight == 0 || header.cupsWidth > PWG_MAX_EDGE ||
        header.cupsHeight > PWG_MAX_EDGE || header.cupsBytesPerLine != header.cupsWidth * header.cupsBitsPerPixel / 8)
        throw Pwg_Error("the printer data " + m_path + " has a damaged page header");
    m_page = Pwg_Page{header.cupsWidth, header.cupsHeight, header.HWResolution[0], header.HWResolution[1],
                      header.cupsBitsPerPixel};
    m_row.resize(header.cupsBytesPerLine);
    page = m_page;
    return true;
}

void Pwg_Reader::read_row(std::uint8_t* rgb) {
    const auto bytes = static_cast<unsigned>(m_row.size());
    // bytes is 0 until a page header has been read, so a row before any page is refused too.
    if (bytes == 0 || cupsRasterReadPixels(static_cast<cups_raster_t*>(m_raster), m_row.data(), bytes) != bytes)
        throw Pwg_Error("the printer data " + m_path + " ends inside a page");
    if (m_page.bits_per_pixel == 24) {
        std::memcpy(rgb, m_row.data(), m_row.size());
        return;
    }
    // A grey byte is copied to all three channels; rgb must hold width x 3 bytes in either case.
    for (std::size_t i = 0; i < m_row.size(); ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = m_row[i];
}
