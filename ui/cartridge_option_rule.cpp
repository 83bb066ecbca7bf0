#include "ui/cartridge_option_rule.h"

namespace {

enum class Option_Rule { keep, photo_or_matte, matte_only, photo_only };

// By paper type index: 2 and 6 take options 0 and 1; 4 and 5 only option 2; 7 to 11 only
// option 0; 0, 1 and 3 all three.
constexpr Option_Rule PaperTypeOptionRules[12] = {
    Option_Rule::keep,            //  0 Basic Paper
    Option_Rule::keep,            //  1 Heavy Matte Sheet
    Option_Rule::photo_or_matte,  //  2 Matte Poster Card
    Option_Rule::keep,            //  3 Drafting Vellum
    Option_Rule::matte_only,      //  4 Resin Sheet
    Option_Rule::matte_only,      //  5 Adhesive Resin Sheet
    Option_Rule::photo_or_matte,  //  6 Fine Matte Sheet
    Option_Rule::photo_only,      //  7 Gloss Photo Sheet A
    Option_Rule::photo_only,      //  8 Satin Photo Sheet A
    Option_Rule::photo_only,      //  9 Gloss Photo Sheet B
    Option_Rule::photo_only,      // 10 Satin Photo Sheet B
    Option_Rule::photo_only,      // 11 Gloss Film
};

Option_Rule rule_of(int paper_type)
{
    if (paper_type < 0 || paper_type >= 12)
        return Option_Rule::keep;
    return PaperTypeOptionRules[paper_type];
}

}  // namespace

Cartridge_Option_Choice CartridgeOptionChoiceFor(int paper_type, int option)
{
    Cartridge_Option_Choice choice{};
    switch (rule_of(paper_type)) {
    case Option_Rule::keep:
        choice = {{true, true, true}, option, {}};
        break;
    case Option_Rule::photo_or_matte:
        choice = {{true, true, false}, option == 1 ? 1 : 0, {}};
        break;
    case Option_Rule::matte_only:
        choice = {{false, false, true}, 2, {}};
        break;
    case Option_Rule::photo_only:
        choice = {{true, false, false}, 0, {}};
        break;
    }
    if (choice.option >= 0 && choice.option <= 2)
        choice.checked[choice.option] = true;
    return choice;
}
