#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"

// A list of capability names (for instance the names a user interface offers).
HT_SIMPLE_NAMED_OBJECT(HT_Caps_Name_List_Object);
using HT_Caps_Name_List = HT_Named_Object_List<HT_Caps_Name_List_Object>;
extern template class HT_Named_Object_List<HT_Caps_Name_List_Object>;
