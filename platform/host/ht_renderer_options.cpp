#include "platform/host/ht_renderer_options.h"

// Out of line so that the class's vtable and type information live in the host library.
HT_Renderer_Options::HT_Renderer_Options() = default;
HT_Renderer_Options::~HT_Renderer_Options() = default;
HT_Renderer_Options::HT_Renderer_Options(const HT_Renderer_Options& other) = default;
HT_Renderer_Options& HT_Renderer_Options::operator=(const HT_Renderer_Options& other) = default;
