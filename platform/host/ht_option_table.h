#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"

// The named integer options a device offers the host (for instance the ones the host may
// show to the user). Names are compared exactly.
class HT_API HT_Option_Table : public HT_Object {
public:
    HT_Option_Table();
    ~HT_Option_Table() override;
    HT_Option_Table(const HT_Option_Table& other);
    HT_Option_Table& operator=(const HT_Option_Table& other);

    // Adds the option or replaces its value. A null name is ignored.
    void set_option(const wchar_t* name, int32_t value);
    // True and the value when the option is present; false, value untouched, when absent.
    bool find_option(const wchar_t* name, int32_t& value) const;
    bool remove_option(const wchar_t* name);
    std::size_t option_count() const;

private:
    std::map<std::wstring, int32_t> m_options;
};
