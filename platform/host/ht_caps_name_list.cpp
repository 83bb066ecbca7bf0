/*
 * Explicitly instantiates the caps name list and defines its element type.
 */
#include "platform/host/ht_caps_name_list.h"

template class HT_Named_Object_List<HT_Caps_Name_List_Object>;
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Caps_Name_List_Object)
