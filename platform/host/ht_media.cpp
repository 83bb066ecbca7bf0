/*
 * Destructors and clones of the media classes, and the lookup of a media name through a plotter's
 * sources.
 */
#include "platform/host/ht_media.h"

HT_Media_Capabilities::~HT_Media_Capabilities() = default;
HT_Media_Capabilities* HT_Media_Capabilities::clone() const { return ht_copy_of(*this); }

HT_Smart_Pointer<HT_Media_Size> HT_Media_Capabilities::find_media_size(const wchar_t* media_name) const {
    // The first source whose size list finds the name wins, and later sources are not searched;
    // with no sources the result is null.
    for (std::size_t i = 0; i < m_sources.count(); ++i)
        if (HT_Smart_Pointer<HT_Media_Size> size = m_sources.at(i)->sizes().find(media_name))
            return size;
    return nullptr;
}

HT_Media_Configuration::~HT_Media_Configuration() = default;
HT_Media_Configuration* HT_Media_Configuration::clone() const { return ht_copy_of(*this); }
