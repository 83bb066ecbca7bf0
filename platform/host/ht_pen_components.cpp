/*
 * Instantiates the pen list and defines the destructors and clone for pen, pen capabilities, pen
 * configuration and line-type capabilities. Both pen containers copy their list through its deep
 * copy constructor.
 */
#include "platform/host/ht_pen_components.h"

template class HT_Named_Object_List<HT_Pen>;

HT_Pen::~HT_Pen() = default;
HT_Pen* HT_Pen::clone() const { return ht_copy_of(*this); }

HT_Pen_Capabilities::~HT_Pen_Capabilities() = default;
HT_Pen_Capabilities* HT_Pen_Capabilities::clone() const { return ht_copy_of(*this); }

HT_Pen_Configuration::~HT_Pen_Configuration() = default;
HT_Pen_Configuration* HT_Pen_Configuration::clone() const { return ht_copy_of(*this); }

HT_Linetype_Capabilities::~HT_Linetype_Capabilities() = default;
HT_Linetype_Capabilities* HT_Linetype_Capabilities::clone() const { return ht_copy_of(*this); }
