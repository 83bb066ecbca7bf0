/*
 * Compiles the named-object lists of the connection settings once, here, to match the header's
 * extern template declarations, so files that include the header use these instances instead of
 * their own. It also defines the destructors and clone functions of the connection classes.
 */
#include "platform/host/ht_io_components.h"

template class HT_Named_Object_List<HT_Baud_Rate>;
template class HT_Named_Object_List<HT_Parity>;
template class HT_Named_Object_List<HT_Handshake>;
template class HT_Named_Object_List<HT_Protocol>;
template class HT_Named_Object_List<HT_IO_Method>;
template class HT_Named_Object_List<HT_IO_Port>;

HT_Baud_Rate::~HT_Baud_Rate() = default;
HT_Baud_Rate* HT_Baud_Rate::clone() const { return ht_copy_of(*this); }
// Defines the out-of-line members of each type the header declares with HT_SIMPLE_NAMED_OBJECT.
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Parity)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Handshake)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_Protocol)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_IO_Method)
HT_DEFINE_SIMPLE_NAMED_OBJECT(HT_IO_Port)

HT_Plotter_IO_Capabilities::~HT_Plotter_IO_Capabilities() = default;
HT_Plotter_IO_Capabilities* HT_Plotter_IO_Capabilities::clone() const { return ht_copy_of(*this); }

HT_Plotter_IO_Configuration::~HT_Plotter_IO_Configuration() = default;
HT_Plotter_IO_Configuration* HT_Plotter_IO_Configuration::clone() const { return ht_copy_of(*this); }
