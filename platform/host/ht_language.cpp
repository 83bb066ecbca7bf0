/*
 * Keeps the language in a function-local static, so the pointer from GetLanguage stays valid until
 * set_language reassigns it.
 */
#include "platform/host/ht_language.h"

#include <string>

namespace {
std::wstring& current_language() {
    static std::wstring language = L"en-US";
    return language;
}
}  // namespace

const wchar_t* GetLanguage() { return current_language().c_str(); }

namespace ht_host {
void set_language(const wchar_t* language) { current_language() = language ? language : L""; }
}  // namespace ht_host
