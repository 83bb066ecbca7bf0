#pragma once

#include <string>

#include "host/driver_module.h"
#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_error_handler.h"

// The host's side of a driver: the loaded module, the driver's class factory made through
// its exported constructor, and the host's error handler. The factory's members are bound
// by their decorated names, the way the host binds them from the module's exports.
class Driver_Session {
public:
    Driver_Session();
    ~Driver_Session();
    Driver_Session(const Driver_Session&) = delete;
    Driver_Session& operator=(const Driver_Session&) = delete;

    // Loads the module and makes its class factory; false with a reason when either fails.
    bool open(const std::wstring& module_path, std::string& reason);

    HT_Plotter_Class_Factory* factory() const { return m_factory; }
    HT_Smart_Pointer<HT_Error_Handler> error_handler() const { return m_error_handler; }
    const Driver_Module& module() const { return m_module; }

    // A plotter definition built as the host builds one: the driver's definition, filled by
    // the driver's capabilities loader, its configuration's custom items started from the
    // custom capabilities' defaults. Throws the driver's and the host's errors.
    HT_Smart_Pointer<HT_Plotter_Definition> build_definition();

private:
    Driver_Module m_module;
    HT_Plotter_Class_Factory* m_factory = nullptr;
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
};

// The decorated name of the driver class factory's constructor.
inline constexpr const char* CLASS_FACTORY_CONSTRUCTOR = "_ZN31HT_RASTER_Plotter_Class_FactoryC1Ev";
