/*
 * Gives each simple validator a defaulted destructor and a clone that copies it through
 * ht_copy_of.
 */
#include "platform/host/ht_validators.h"

#include "platform/host/ht_component_copy.h"

// Defines the two members that HT_SIMPLE_VALIDATOR declares.
#define HT_DEFINE_SIMPLE_VALIDATOR(Class) \
    Class::~Class() = default;            \
    Class* Class::clone() const { return ht_copy_of(*this); }

HT_Validator::~HT_Validator() = default;
HT_DEFINE_SIMPLE_VALIDATOR(HT_Custom_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_InitTerm_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_Plotter_IO_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_Media_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_Pen_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_ResColorMem_Validator)
HT_DEFINE_SIMPLE_VALIDATOR(HT_Plotter_Validator)
