/*
 * Keeps options in a std::map from wide-string name to value, so names match exactly and case
 * matters, and a null name is treated as absent.
 */
#include "platform/host/ht_option_table.h"

HT_Option_Table::HT_Option_Table() = default;
HT_Option_Table::~HT_Option_Table() = default;
HT_Option_Table::HT_Option_Table(const HT_Option_Table& other) = default;
HT_Option_Table& HT_Option_Table::operator=(const HT_Option_Table& other) = default;

void HT_Option_Table::set_option(const wchar_t* name, int32_t value) {
    if (name)
        m_options[name] = value;
}

bool HT_Option_Table::find_option(const wchar_t* name, int32_t& value) const {
    if (!name)
        return false;
    auto it = m_options.find(name);
    if (it == m_options.end())
        return false;
    value = it->second;
    return true;
}

// The null test short-circuits before a wstring is built from the name; the result is true only
// when an entry was erased.
bool HT_Option_Table::remove_option(const wchar_t* name) { return name && m_options.erase(name) > 0; }

std::size_t HT_Option_Table::option_count() const { return m_options.size(); }
