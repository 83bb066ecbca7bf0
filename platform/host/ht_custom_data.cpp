/*
 * Implements the custom data kinds: out-of-line destructors, clones of the standard types, clamped
 * integer reading of double data and byte copying for raw data.
 */
#include "platform/host/ht_custom_data.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/host/ht_component_copy.h"

HT_Custom_Data::~HT_Custom_Data() = default;
HT_Long_Custom_Data::~HT_Long_Custom_Data() = default;
HT_Double_Custom_Data::~HT_Double_Custom_Data() = default;
HT_Boolean_Custom_Data::~HT_Boolean_Custom_Data() = default;
HT_String_Custom_Data::~HT_String_Custom_Data() = default;
HT_Raw_Custom_Data::~HT_Raw_Custom_Data() = default;
HT_Std_Long_Custom_Data::~HT_Std_Long_Custom_Data() = default;
HT_Std_Double_Custom_Data::~HT_Std_Double_Custom_Data() = default;
HT_Std_Boolean_Custom_Data::~HT_Std_Boolean_Custom_Data() = default;
HT_Std_String_Custom_Data::~HT_Std_String_Custom_Data() = default;
HT_Std_Raw_Custom_Data::~HT_Std_Raw_Custom_Data() = default;

// Each clone copy-constructs through ht_copy_of, which turns an HT_Exception thrown during the
// copy into null.
HT_Std_Long_Custom_Data* HT_Std_Long_Custom_Data::clone() const { return ht_copy_of(*this); }
HT_Std_Double_Custom_Data* HT_Std_Double_Custom_Data::clone() const { return ht_copy_of(*this); }
HT_Std_Boolean_Custom_Data* HT_Std_Boolean_Custom_Data::clone() const { return ht_copy_of(*this); }
HT_Std_String_Custom_Data* HT_Std_String_Custom_Data::clone() const { return ht_copy_of(*this); }
HT_Std_Raw_Custom_Data* HT_Std_Raw_Custom_Data::clone() const { return ht_copy_of(*this); }

// Clamps before casting, because casting an out-of-range double to int32 is undefined. NaN gives 0
// and 3e9 gives 2147483647. In-range values truncate toward zero, so -2.9 gives -2.
std::int32_t HT_Double_Custom_Data::get_integer_value() const {
    if (std::isnan(m_value))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (m_value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (m_value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(m_value);
}

// Null data or zero size empties the buffer. Otherwise the previous bytes are replaced by a copy
// of size bytes from data.
void HT_Raw_Custom_Data::set_value(const void* data, std::size_t size) {
    if (!data || size == 0) {
        m_bytes.clear();
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.assign(bytes, bytes + size);
}
