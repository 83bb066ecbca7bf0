/*
 * Out-of-line destructors and clone functions of the init and term string classes; each clone
 * passes the object itself to ht_copy_of.
 */
#include "platform/host/ht_init_term.h"

#include "platform/host/ht_component_copy.h"

HT_InitTerm_Strings::~HT_InitTerm_Strings() = default;

HT_InitTerm_Capabilities::~HT_InitTerm_Capabilities() = default;
HT_InitTerm_Capabilities* HT_InitTerm_Capabilities::clone() const { return ht_copy_of(*this); }

HT_InitTerm_Configuration::~HT_InitTerm_Configuration() = default;
HT_InitTerm_Configuration* HT_InitTerm_Configuration::clone() const { return ht_copy_of(*this); }
