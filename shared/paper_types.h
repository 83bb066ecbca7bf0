#pragma once

// Display names of the paper types, in paper type index order (the value of
// "PaperKindMode"); the empty entry ends the table. The Custom Properties dialog fills its
// paper type list from it.

inline constexpr wchar_t RASTER_PAPER_TYPE_NAMES[13][50] = {
    L"Basic Paper",           //  0 basic
    L"Heavy Matte Sheet",     //  1 heavymatte
    L"Matte Poster Card",     //  2 postercard
    L"Drafting Vellum",       //  3 vellum
    L"Resin Sheet",           //  4 ResinSheet
    L"Adhesive Resin Sheet",  //  5 AdhesiveResinSheet
    L"Fine Matte Sheet",      //  6 FineMatte
    L"Gloss Photo Sheet A",   //  7 GlossPhotoA
    L"Satin Photo Sheet A",   //  8 SatinPhotoA
    L"Gloss Photo Sheet B",   //  9 GlossPhotoB
    L"Satin Photo Sheet B",   // 10 SatinPhotoB
    L"Gloss Film",            // 11 GlossFilm
    L"",
};
