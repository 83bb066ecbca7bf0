#pragma once

// Which cartridge options a paper type allows: the enabled state of the three radios
// (options 0, 1 and 2), the option the dialog moves to, and which radio shows the check.

struct Cartridge_Option_Choice {
    bool enabled[3];
    int option;
    bool checked[3];
};

// The rule for a paper type index and the option held so far. Paper types outside 0 to 11
// allow every option, like 0, 1 and 3; an option outside 0 to 2 that such a paper type
// keeps checks no radio.
Cartridge_Option_Choice CartridgeOptionChoiceFor(int paper_type, int option);
