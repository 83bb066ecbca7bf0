/*
 * Explicitly instantiates the two lists that the header declares extern, and implements clone by
 * copy construction, the lookups of entries by index, and the two ways a configuration takes its
 * current colour depth and resolution. select derives the values from the capabilities and checks
 * them, while set_current stores whatever it is given.
 */
#include "platform/host/ht_res_color_mem.h"

template class HT_Named_Object_List<HT_Resolution>;
template class HT_Named_Object_List<HT_ResColorMem>;

namespace {
// A negative index answers a value-initialised object of the type list.at returns and does not
// call at; any other index goes to at unchanged, so the result past the end is whatever at gives.
template <class List>
auto entry_at(const List& list, std::int32_t index) {
    return index < 0 ? decltype(list.at(0))() : list.at(static_cast<std::size_t>(index));
}
}  // namespace

HT_Resolution::~HT_Resolution() = default;
HT_Resolution* HT_Resolution::clone() const { return ht_copy_of(*this); }

HT_ResColorMem::~HT_ResColorMem() = default;
HT_ResColorMem* HT_ResColorMem::clone() const { return ht_copy_of(*this); }
HT_Smart_Pointer<HT_Resolution> HT_ResColorMem::get_resolution(std::int32_t index) const {
    return entry_at(m_resolutions, index);
}

HT_ResColorMem_Settings::~HT_ResColorMem_Settings() = default;
HT_ResColorMem_Settings* HT_ResColorMem_Settings::clone() const { return ht_copy_of(*this); }

HT_ResColorMem_Capabilities::~HT_ResColorMem_Capabilities() = default;
HT_ResColorMem_Capabilities* HT_ResColorMem_Capabilities::clone() const { return ht_copy_of(*this); }
HT_Smart_Pointer<HT_ResColorMem> HT_ResColorMem_Capabilities::get_color_depth_entry(std::int32_t index) const {
    return entry_at(m_color_depths, index);
}

HT_ResColorMem_Configuration::~HT_ResColorMem_Configuration() = default;
HT_ResColorMem_Configuration* HT_ResColorMem_Configuration::clone() const { return ht_copy_of(*this); }

// The indexes are not checked against any capabilities and need not match the settings, so the
// indexes and the current values can disagree.
void HT_ResColorMem_Configuration::set_current(std::int32_t depth_index, std::int32_t resolution_index,
                                               const HT_ResColorMem_Settings& settings) {
    m_depth_index = depth_index;
    m_resolution_index = resolution_index;
    m_current.set(settings.get_color_depth(), settings.get_color_system(), settings.get_x_resolution(),
                  settings.get_y_resolution());
}

// Both lookups run before any member is written, so a failure leaves the configuration unchanged.
// Example: a valid depth_index 1 with a resolution_index of -1 gets a null resolution, answers
// false, and keeps the old indexes.
bool HT_ResColorMem_Configuration::select(const HT_ResColorMem_Capabilities& capabilities,
                                          std::int32_t depth_index, std::int32_t resolution_index) {
    HT_Smart_Pointer<HT_ResColorMem> depth = capabilities.get_color_depth_entry(depth_index);
    if (!depth)
        return false;
    HT_Smart_Pointer<HT_Resolution> resolution = depth->get_resolution(resolution_index);
    if (!resolution)
        return false;
    m_depth_index = depth_index;
    m_resolution_index = resolution_index;
    // The depth and colour system come from the depth entry, and the x and y dpi come from the
    // chosen resolution within it.
    m_current.set(depth->get_color_depth(), depth->get_color_system(), resolution->get_x_resolution(),
                  resolution->get_y_resolution());
    return true;
}
