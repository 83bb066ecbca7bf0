#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_string.h"

// Initialisation and termination strings of a plotter: what it can take (capabilities) and
// what is sent (configuration), both held the same way. Raster drivers leave them empty.
class HT_API HT_InitTerm_Strings : public HT_Object {
public:
    ~HT_InitTerm_Strings() override;

    const wchar_t* get_init_string() const { return m_init.text(); }
    const wchar_t* get_term_string() const { return m_term.text(); }
    void set_init_string(const wchar_t* text) { m_init.copy(text); }
    void set_term_string(const wchar_t* text) { m_term.copy(text); }

private:
    HT_String m_init;
    HT_String m_term;
};

class HT_API HT_InitTerm_Capabilities : public HT_InitTerm_Strings {
public:
    ~HT_InitTerm_Capabilities() override;
    HT_InitTerm_Capabilities* clone() const;
};

class HT_API HT_InitTerm_Configuration : public HT_InitTerm_Strings {
public:
    ~HT_InitTerm_Configuration() override;
    HT_InitTerm_Configuration* clone() const;
};
