// Feeds arbitrary bytes, as a hand-written or hostile script would bring them, through the
// script reader of plothost configure. Beyond the sanitizers' checks it traps when the reader
// throws anything but its own error, when a refusal is not one line of bounded length naming
// the script, or when a script it takes asks more than a script may.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/configure_script.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Longer than any message or description the reader makes: a place, a cut text, a reason.
constexpr std::size_t LONGEST_LINE = 800;

template <class Text>
bool OneShortLine(const Text& text)
{
    if (text.size() > LONGEST_LINE)
        return false;
    for (const auto c : text) {
        const auto code = static_cast<std::uint32_t>(c) & (sizeof c == 1 ? 0xFFu : 0xFFFFFFFFu);
        if (code < 0x20 || code == 0x7F)
            return false;
    }
    return true;
}

std::size_t KeysOf(const win::User_Action& action)
{
    using Kind = win::User_Action::Kind;
    if (action.kind == Kind::type_text)
        return action.text.empty() ? 1 : action.text.size();
    if (action.kind == Kind::slider_key)
        return static_cast<std::size_t>(action.value);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<win::User_Action> actions = read_configure_script_text(text, "script.json");
        Require(actions.size() <= SCRIPT_MAX_ACTIONS);
        std::size_t keys = 0;
        for (const win::User_Action& action : actions) {
            if (action.kind == win::User_Action::Kind::type_text)
                Require(action.text.size() <= SCRIPT_MAX_TYPED_CHARACTERS);
            if (action.kind == win::User_Action::Kind::slider_key)
                Require(action.value >= 1 && action.value <= SCRIPT_MAX_TIMES);
            Require(OneShortLine(action.describe()));
            keys += KeysOf(action);
        }
        Require(keys <= SCRIPT_MAX_KEYS);
    } catch (const Input_Error& error) {
        const std::string message = error.what();
        Require(message.rfind("script.json", 0) == 0);
        Require(OneShortLine(message));
    }
    return 0;
}
