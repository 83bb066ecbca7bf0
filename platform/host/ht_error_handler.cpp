/*
 * Counts the reports a handler receives and keeps the formatted text of the latest one, built from
 * the exception's fields and contexts.
 */
#include "platform/host/ht_error_handler.h"

#include "platform/host/ht_exception.h"

HT_Error_Handler::HT_Error_Handler() = default;
HT_Error_Handler::~HT_Error_Handler() = default;

void HT_Error_Handler::report(const HT_Exception& error) {
    ++m_report_count;
    m_last_message = format_message(error);
}

HT_String HT_Error_Handler::format_message(const HT_Exception& error) {
    HT_String message;
    message.Format(L"error %d [severity %d]: %s: %s (%s)", static_cast<int>(error.id()), error.severity(),
                   error.label() ? error.label() : L"", error.detail(),
                   error.source_unit() ? error.source_unit() : L"");
    // Contexts follow in push order: two contexts A and B add " in A, B", and no contexts add
    // nothing.
    for (int i = 0; i < error.context_count(); ++i) {
        message.concatenate(i == 0 ? L" in " : L", ");
        message.concatenate(error.context(i));
    }
    return message;
}
