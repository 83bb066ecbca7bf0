/*
 * Defines the named-object base destructor, left at its default.
 */
#include "platform/host/ht_named_object.h"

HT_Named_Object::~HT_Named_Object() = default;
