#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_smart_pointer.h"

// Colour systems of the host's renderer.
constexpr std::int32_t HT_COLOR_SYSTEM_INDEXED = 0;  // 8-bit palette indices
constexpr std::int32_t HT_COLOR_SYSTEM_RGB = 1;      // 32-bit colour
constexpr std::int32_t HT_COLOR_SYSTEM_BITONAL = 2;  // 1 bit

// A resolution entry: x and y resolution in dots per inch.
class HT_API HT_Resolution : public HT_Named_Object {
public:
    HT_Resolution() = default;
    explicit HT_Resolution(const wchar_t* name) : HT_Named_Object(name) {}
    HT_Resolution(const HT_Resolution&) = default;
    ~HT_Resolution() override;
    HT_Resolution* clone() const override;

    float get_x_resolution() const { return m_x; }
    float get_y_resolution() const { return m_y; }
    void set_resolution(float x_dpi, float y_dpi) {
        m_x = x_dpi;
        m_y = y_dpi;
    }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
};
using HT_Resolution_List = HT_Named_Object_List<HT_Resolution>;
extern template class HT_Named_Object_List<HT_Resolution>;

// A colour-depth entry: its signed depth (4 or 256 colours; -4 or -256 grey levels), its
// colour system and the resolutions available at that depth.
class HT_API HT_ResColorMem : public HT_Named_Object {
public:
    HT_ResColorMem() = default;
    explicit HT_ResColorMem(const wchar_t* name) : HT_Named_Object(name) {}
    HT_ResColorMem(const HT_ResColorMem&) = default;  // deep, may throw HT_Error
    ~HT_ResColorMem() override;
    HT_ResColorMem* clone() const override;

    std::int32_t get_color_depth() const { return m_depth; }
    void set_color_depth(std::int32_t depth) { m_depth = depth; }
    std::int32_t get_color_system() const { return m_color_system; }
    void set_color_system(std::int32_t color_system) { m_color_system = color_system; }
    HT_Resolution_List& resolutions() { return m_resolutions; }
    const HT_Resolution_List& resolutions() const { return m_resolutions; }
    // The resolution entry of that index; null outside the list.
    HT_Smart_Pointer<HT_Resolution> get_resolution(std::int32_t index) const;

private:
    std::int32_t m_depth = 0;
    std::int32_t m_color_system = HT_COLOR_SYSTEM_INDEXED;
    HT_Resolution_List m_resolutions;
};
using HT_ResColorMem_List = HT_Named_Object_List<HT_ResColorMem>;
extern template class HT_Named_Object_List<HT_ResColorMem>;

// The values of a chosen colour depth and resolution.
class HT_API HT_ResColorMem_Settings : public HT_Object {
public:
    ~HT_ResColorMem_Settings() override;
    HT_ResColorMem_Settings* clone() const;

    std::int32_t get_color_depth() const { return m_depth; }
    std::int32_t get_color_system() const { return m_color_system; }
    float get_x_resolution() const { return m_x; }
    float get_y_resolution() const { return m_y; }
    void set(std::int32_t depth, std::int32_t color_system, float x_dpi, float y_dpi) {
        m_depth = depth;
        m_color_system = color_system;
        m_x = x_dpi;
        m_y = y_dpi;
    }

private:
    std::int32_t m_depth = 0;
    std::int32_t m_color_system = HT_COLOR_SYSTEM_INDEXED;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

// Resolutions, colour depths and memory the plotter offers: its colour-depth entries.
class HT_API HT_ResColorMem_Capabilities : public HT_Object {
public:
    HT_ResColorMem_Capabilities() = default;
    HT_ResColorMem_Capabilities(const HT_ResColorMem_Capabilities&) = default;  // deep, may throw
    ~HT_ResColorMem_Capabilities() override;
    HT_ResColorMem_Capabilities* clone() const;

    HT_ResColorMem_List& color_depths() { return m_color_depths; }
    const HT_ResColorMem_List& color_depths() const { return m_color_depths; }
    // The colour-depth entry of that index; null outside the list.
    HT_Smart_Pointer<HT_ResColorMem> get_color_depth_entry(std::int32_t index) const;

private:
    HT_ResColorMem_List m_color_depths;
};

// The chosen colour depth and resolution: their indexes into the capabilities and the
// values of the chosen entry (the current settings).
class HT_API HT_ResColorMem_Configuration : public HT_Object {
public:
    ~HT_ResColorMem_Configuration() override;
    HT_ResColorMem_Configuration* clone() const;

    std::int32_t get_current_color_depth_index() const { return m_depth_index; }
    std::int32_t get_current_resolution_index() const { return m_resolution_index; }
    const HT_ResColorMem_Settings& get_current_settings() const { return m_current; }
    std::int32_t get_current_color_depth() const { return m_current.get_color_depth(); }
    float get_current_x_resolution() const { return m_current.get_x_resolution(); }
    float get_current_y_resolution() const { return m_current.get_y_resolution(); }

    // Sets the indexes and the current settings as they are given (no check).
    void set_current(std::int32_t depth_index, std::int32_t resolution_index, const HT_ResColorMem_Settings& settings);
    // Chooses the entry of the capabilities by its indexes and takes its values; false (and
    // nothing changed) when either index lies outside the capabilities.
    bool select(const HT_ResColorMem_Capabilities& capabilities, std::int32_t depth_index,
                std::int32_t resolution_index);

private:
    std::int32_t m_depth_index = 0;
    std::int32_t m_resolution_index = 0;
    HT_ResColorMem_Settings m_current;
};
