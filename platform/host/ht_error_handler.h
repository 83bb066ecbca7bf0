#pragma once

#include <cstddef>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_string.h"

class HT_Exception;

// The host's error handler. The host hands one to every definition, loader, device and
// output channel (as a smart pointer); host operations that fail without throwing report
// the failure here. It keeps the reports so that the host program can show them and tests
// can read them.
class HT_API HT_Error_Handler : public HT_Object {
public:
    HT_Error_Handler();
    ~HT_Error_Handler() override;
    HT_Error_Handler(const HT_Error_Handler&) = delete;
    HT_Error_Handler& operator=(const HT_Error_Handler&) = delete;

    // Records the exception's message (see format_message).
    virtual void report(const HT_Exception& error);

    std::size_t report_count() const { return m_report_count; }
    // The message of the last report; empty before the first.
    const HT_String& last_message() const { return m_last_message; }

    // One line: "error <id> [severity <n>]: <label>: <detail> (<source unit>) in <ctx>, ...".
    static HT_String format_message(const HT_Exception& error);

private:
    std::size_t m_report_count = 0;
    HT_String m_last_message;
};
