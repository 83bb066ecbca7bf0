#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"

// Plotter-specific drawing choices of the host's renderer.
class HT_API HT_Plotter_Options : public HT_Object {
public:
    HT_Plotter_Options();
    ~HT_Plotter_Options() override;
    HT_Plotter_Options(const HT_Plotter_Options& other);
    HT_Plotter_Options& operator=(const HT_Plotter_Options& other);

    // Wide dots drawn as squares instead of discs.
    void set_fat_dots_as_squares(bool squares) { m_fat_dots_as_squares = squares; }
    bool fat_dots_as_squares() const { return m_fat_dots_as_squares; }

private:
    bool m_fat_dots_as_squares = true;
};
