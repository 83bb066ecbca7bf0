#pragma once

#include "platform/host/ht_api.h"

// The host's user-interface language: a folder name such as L"en-US", under which the
// language-dependent files of a driver lie beside the driver module. Never null; the
// text stays valid until the language is changed.
HT_API const wchar_t* GetLanguage();

namespace ht_host {
// Sets the user-interface language (the host program's setting, also used by tests);
// null or empty gives the empty text. The default is L"en-US".
HT_API void set_language(const wchar_t* language);
}  // namespace ht_host
