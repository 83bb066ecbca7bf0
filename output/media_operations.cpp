/*
 * Reads the plot's media and colour configuration into the driver's members, then builds the page
 * request for the engine's job record from those members. read_paper_source must run before
 * find_media_index, because the index search depends on the paper source. Both must run before
 * fill_page_geometry, which copies them into the request. When there is no configuration, the
 * media index and copy count keep their old values, while the paper source and colour output fall
 * back to 0.
 */
#include <string_view>

#include "device/device_queries.h"
#include "device/raster_driver.h"
#include "output/media_selection.h"

namespace {

// A null name becomes an empty view, so a missing source name matches none of the source names and
// gives roll.
std::wstring_view text_of(const wchar_t* text) { return text ? std::wstring_view(text) : std::wstring_view(); }

}  // namespace

void RASTER_Driver::read_paper_source()
{
    m_paper_source = 0;
    if (HT_Smart_Pointer<HT_Media_Configuration> media = raster_media_configuration(m_plotter_definition))
        m_paper_source = raster_paper_source_from_name(text_of(media->get_source_name()));
}

void RASTER_Driver::find_media_index()
{
    if (HT_Smart_Pointer<HT_Media_Configuration> media = raster_media_configuration(m_plotter_definition))
        m_media_index =
            raster_find_media_index(text_of(media->get_media_name()), m_device_id, m_paper_source, m_media_index);
}

void RASTER_Driver::read_color_mode()
{
    m_color_output = 0;
    if (HT_Smart_Pointer<HT_ResColorMem_Configuration> chosen = raster_res_color_mem_configuration(m_plotter_definition))
        m_color_output = raster_color_output_from_depth(chosen->get_current_color_depth());
}

void RASTER_Driver::read_copy_count()
{
    if (HT_Smart_Pointer<HT_Media_Configuration> media = raster_media_configuration(m_plotter_definition))
        m_copy_count = raster_copy_count(media->get_copy_count());
}

void RASTER_Driver::fill_page_geometry(float width, float height, int orientation, RASTER_Engine_Job_Block& job)
{
    RASTER_Page_Request request;
    request.device_id = m_device_id;
    request.paper_source = m_paper_source;
    request.media_index = m_media_index;
    request.dpi = m_dpi;
    request.width_mm = width;
    request.height_mm = height;
    request.orientation = orientation;
    raster_fill_page_geometry(request, job);
}
