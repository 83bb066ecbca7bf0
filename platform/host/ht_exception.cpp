/*
 * Holds the exception behaviour kept in the host library: releasing the ANSI label, the what()
 * text and the severities.
 */
#include "platform/host/ht_exception.h"

HT_Exception::~HT_Exception() { free_ansi_label(); }

const char* HT_Exception::what() const noexcept {
    return m_ansi_label ? m_ansi_label : "host exception";
}

int HT_Exception::severity() const { return 2; }

HT_Error::~HT_Error() = default;

HT_Severe_Error::~HT_Severe_Error() = default;

int HT_Severe_Error::severity() const { return 4; }
