#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

#include "platform/host/ht_error_handler.h"
class HT_Plotter_Definition;

// Fills a plotter definition's capabilities from a driver's capabilities file.
class HT_API HT_Caps_Loader : public HT_Object {
public:
    // Which components a load fills.
    enum Load_Policy : int {
        LOAD_ALL = 0,            // media, resolution/colour/memory and custom capabilities
        LOAD_MEDIA = 1,          // media capabilities only
        LOAD_RES_COLOR_MEM = 2,  // resolution/colour/memory capabilities only
    };

    HT_Caps_Loader();
    explicit HT_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    HT_Caps_Loader(const HT_Caps_Loader&) = delete;
    HT_Caps_Loader& operator=(const HT_Caps_Loader&) = delete;
    ~HT_Caps_Loader() override;

    // True when the definition's capabilities were filled.
    virtual bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) = 0;

    // Null when the loader was made without one.
    HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const { return m_error_handler; }

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
};

// The host's loader of DRC files. It finds the file from the definition's meta
// capabilities (driver path): <driver folder>/<GetLanguage()>/<driver file name without
// extension>.DRC, reads it with PM_Object, and replaces the media and/or
// resolution/colour/memory capabilities of the definition's plotter capabilities with what
// the file describes (layout: DRC_FORMAT.md). LOAD_ALL also replaces the custom
// capabilities with those of the file's optional custom section (none when it has none).
//
// Load answers false, and changes no capability, when the definition, its meta
// capabilities (or their driver path) or its plotter capabilities are missing, or the file
// is missing, damaged or lacks a part the policy asks for; each such failure is reported to
// the error handler (when the loader has one) as an HT_Error with label
// "PM_DRC_Caps_Loader::Load".
class HT_API PM_DRC_Caps_Loader : public HT_Caps_Loader {
public:
    PM_DRC_Caps_Loader();
    explicit PM_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~PM_DRC_Caps_Loader() override;

    bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) override;
};
