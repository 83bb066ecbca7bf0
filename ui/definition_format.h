#pragma once

// The element names of the Advanced Definitions file. The file is a tree of open and close
// tags without attributes: the root, one element per paper type, "dpi360" and "dpi720" in
// each, "blackink0" to "blackink2" (the cartridge option) in each of those, and the eight
// value elements in each block.

inline constexpr int DefinitionPaperTypeCount = 12;
inline constexpr int DefinitionCartridgeOptionCount = 3;
inline constexpr int DefinitionValueCount = 8;

inline constexpr const char* DefinitionRootOpenTag = "<orvel>";
inline constexpr const char* DefinitionRootCloseTag = "</orvel>";

// Paper element names, in paper type index order.
inline constexpr const char* DefinitionPaperTags[DefinitionPaperTypeCount] = {
    "basic",               //  0
    "heavymatte",          //  1
    "postercard",          //  2
    "vellum",              //  3
    "ResinSheet",          //  4
    "AdhesiveResinSheet",  //  5
    "FineMatte",           //  6
    "GlossPhotoA",         //  7
    "SatinPhotoA",         //  8
    "GlossPhotoB",         //  9
    "SatinPhotoB",         // 10
    "GlossFilm",           // 11
};

// The dpi element names, indexed by the resolution bit (0 for 360, 1 for 720 dots per inch).
inline constexpr const char* DefinitionDpiTags[2] = {"dpi360", "dpi720"};

struct Definition_Value_Tag {
    const char* open;
    const char* close;
};

// The value elements, in the field order of RASTER_Paper_Settings.
inline constexpr Definition_Value_Tag DefinitionValueTags[DefinitionValueCount] = {
    {"<gamma>",      "</gamma>"},
    {"<bothway>",    "</bothway>"},
    {"<inkdensity>", "</inkdensity>"},
    {"<delaytime>",  "</delaytime>"},
    {"<feedoffset>", "</feedoffset>"},
    {"<vacuum>",     "</vacuum>"},
    {"<adjustmode>", "</adjustmode>"},
    {"<paperthick>", "</paperthick>"},
};
