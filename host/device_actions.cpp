/*
 * Forwards drawing requests to the callbacks a renderer device has installed in its action table.
 * Each method fetches the action's record and calls the installed callback with the record's own
 * object, or with the device itself. For polytriangles, bitonal images and DCI images, an action
 * that is enabled but has no callback falls back to the HD_Standard routine. A disabled action
 * draws nothing.
 */
#include "host/device_actions.h"

namespace {

// The installed callback of an action, cast back to the action's own signature; null when
// the action is disabled or has no callback. `object` receives the object to call it for.
template <class Action>
Action installed(const HT_Action& record) {
    return record.enabled && record.function ? reinterpret_cast<Action>(record.function) : nullptr;
}

// Enabled but without a callback means the standard routine is expected to do the drawing.
bool drawn_by_standard(const HT_Action& record) { return record.enabled && !record.function; }

HT_Renderer_Data* object_of(const HT_Action& record, HT_Renderer_Data& device) {
    // A record without its own object is called for the device these actions belong to.
    return record.object ? record.object : &device;
}

}  // namespace

void Device_Actions::clear_drawing_buffer() {
    const HT_Action record = m_device.action(ACTION_CLEAR_DRAWING_BUFFER);
    // Clearing has no standard fallback, so an enabled action without a callback does nothing.
    if (auto callback = installed<HT_Clear_Drawing_Buffer_Action>(record))
        callback(object_of(record, m_device));
}

void Device_Actions::dot(const HT_Rendition& rendition, const HT_DCI_Point& point) {
    // The last argument is passed as null, and no standard routine stands in when no callback is
    // installed.
    const HT_Action record = m_device.action(ACTION_DRAW_DCI_DOT);
    if (auto callback = installed<HT_Draw_DCI_Dot_Action>(record))
        callback(object_of(record, m_device), &rendition, &point, nullptr);
}

void Device_Actions::polytriangle(const HT_Rendition& rendition, std::int32_t count, const HT_DCI_Point* points) {
    const HT_Action record = m_device.action(ACTION_DRAW_DCI_POLYTRIANGLE);
    if (auto callback = installed<HT_Draw_DCI_Polytriangle_Action>(record))
        callback(object_of(record, m_device), &rendition, count, points);
    else if (drawn_by_standard(record))
        HD_Standard_Draw_DCI_Polytriangle(object_of(record, m_device), &rendition, count, points);
}

void Device_Actions::index8_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                  const HT_DCI_Point& second, std::int32_t row_bytes, const std::uint8_t* rows) {
    const HT_Action record = m_device.action(ACTION_DRAW_INDEX8_IMAGE);
    // Index-8 and RGB32 images are drawn only by an installed callback, and row_bytes and rows are
    // passed through unchanged.
    if (auto callback = installed<HT_Draw_Index8_Image_Action>(record))
        callback(object_of(record, m_device), &rendition, &first, &second, row_bytes, rows);
}

void Device_Actions::rgb32_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                 const HT_DCI_Point& second, std::int32_t row_bytes, const std::uint32_t* rows) {
    const HT_Action record = m_device.action(ACTION_DRAW_RGB32_IMAGE);
    if (auto callback = installed<HT_Draw_RGB32_Image_Action>(record))
        callback(object_of(record, m_device), &rendition, &first, &second, row_bytes, rows);
}

void Device_Actions::bitonal_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                   const HT_DCI_Point& second, std::int32_t row_bytes, const std::uint8_t* rows,
                                   const HT_Bitonal_Format& format) {
    const HT_Action record = m_device.action(ACTION_DRAW_BITONAL_IMAGE);
    // The bitonal format is passed by address along with the rows, to the callback and the
    // standard routine alike.
    if (auto callback = installed<HT_Draw_Bitonal_Image_Action>(record))
        callback(object_of(record, m_device), &rendition, &first, &second, row_bytes, rows, &format);
    else if (drawn_by_standard(record))
        HD_Standard_Draw_DCI_Bitonal_Image(object_of(record, m_device), &rendition, &first, &second, row_bytes, rows,
                                           &format);
}

void Device_Actions::dci_image(const HT_Rendition& rendition, const HT_DCI_Point& point,
                               const HT_Shared_Image& image) {
    const HT_Action record = m_device.action(ACTION_DRAW_DCI_IMAGE);
    // The shared image is passed by address to whichever routine draws it, and is not copied here.
    if (auto callback = installed<HT_Draw_DCI_Image_Action>(record))
        callback(object_of(record, m_device), &rendition, &point, &image);
    else if (drawn_by_standard(record))
        HD_Standard_Draw_DCI_Image(object_of(record, m_device), &rendition, &point, &image);
}
