#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"

// The host's validators. The host keeps them with its definitions; this host accepts every
// configuration, so a validator holds nothing but its kind.
class HT_API HT_Validator : public HT_Object {
public:
    ~HT_Validator() override;
    // A copy; null when it cannot be allocated.
    virtual HT_Validator* clone() const = 0;
};

#define HT_SIMPLE_VALIDATOR(Class)                   \
    class HT_API Class : public HT_Validator {       \
    public:                                          \
        ~Class() override;                           \
        Class* clone() const override;               \
    }

HT_SIMPLE_VALIDATOR(HT_Custom_Validator);
HT_SIMPLE_VALIDATOR(HT_InitTerm_Validator);
HT_SIMPLE_VALIDATOR(HT_Plotter_IO_Validator);
HT_SIMPLE_VALIDATOR(HT_Media_Validator);
HT_SIMPLE_VALIDATOR(HT_Pen_Validator);
HT_SIMPLE_VALIDATOR(HT_ResColorMem_Validator);
HT_SIMPLE_VALIDATOR(HT_Plotter_Validator);
