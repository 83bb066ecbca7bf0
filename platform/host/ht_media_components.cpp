/*
 * Compiles each media named-object list once, here, to match the header's extern template
 * declarations, so other files use these instances instead of making their own. Below it the
 * destructors and clones of the media classes are defined out of line.
 */
#include "platform/host/ht_media_components.h"

template class HT_Named_Object_List<HT_Media_Description>;
template class HT_Named_Object_List<HT_Media_Size>;
template class HT_Named_Object_List<HT_Media_Destination>;
template class HT_Named_Object_List<HT_Media_Collating>;
template class HT_Named_Object_List<HT_Media_Stapling>;
template class HT_Named_Object_List<HT_Media_Cutting>;
template class HT_Named_Object_List<HT_Media_Folding>;
template class HT_Named_Object_List<HT_Media_Type>;
template class HT_Named_Object_List<HT_Media_Size_Name>;
template class HT_Named_Object_List<HT_Media_Source_Entry>;
template class HT_Named_Object_List<HT_Media_Source>;

// Each clone passes the object itself to ht_copy_of and returns the result as the class's own
// pointer type.
HT_Media_Description::~HT_Media_Description() = default;
HT_Media_Description* HT_Media_Description::clone() const { return ht_copy_of(*this); }
HT_Media_Size::~HT_Media_Size() = default;
HT_Media_Size* HT_Media_Size::clone() const { return ht_copy_of(*this); }
HT_Media_Size_In_Source::~HT_Media_Size_In_Source() = default;
HT_Media_Size_In_Source* HT_Media_Size_In_Source::clone() const { return ht_copy_of(*this); }
HT_Media_Source::~HT_Media_Source() = default;
HT_Media_Source* HT_Media_Source::clone() const { return ht_copy_of(*this); }

// Out-of-line members of each type declared with HT_SIMPLE_NAMED_OBJECT, HT_Media_Settings
// included, though no list of it is instantiated above.
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Destination)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Collating)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Stapling)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Cutting)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Folding)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Settings)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Type)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Size_Name)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Media_Source_Entry)
