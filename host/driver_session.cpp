/*
 * Opens a driver module, builds its class factory in host-allocated memory through the module's
 * exported constructor, and builds plotter definitions from that factory. open() must succeed
 * before build_definition() is called, because build_definition() uses m_factory without a check.
 */
#include "host/driver_session.h"

#include <memory>

#include "platform/host/ht_caps_loader.h"

namespace {
// A new configuration's custom items start from the defaults of the custom capabilities.
void start_custom_configuration(HT_Plotter_Definition& definition) {
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition.get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition.get_plotter_configuration();
    // If either the custom capabilities or the custom configuration is missing, the custom items
    // are left as they are.
    HT_Smart_Pointer<HT_Custom_Capabilities> offered = capabilities ? capabilities->get_custom_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Custom_Configurations> items = configuration ? configuration->get_custom_configuration() : nullptr;
    if (offered && items)
        items->set_defaults(*offered);
}

// The driver's factory adds no data to the host's standard factory, so the host knows its size.
using Factory_Constructor = void (*)(void* object);
}  // namespace

Driver_Session::Driver_Session() : m_error_handler(new HT_Error_Handler) {}

Driver_Session::~Driver_Session() {
    delete m_factory;  // before the module that holds its code goes
    m_factory = nullptr;
}

bool Driver_Session::open(const std::wstring& module_path, std::string& reason) {
    if (!m_module.load(module_path, reason))
        return false;
    auto construct = reinterpret_cast<Factory_Constructor>(m_module.entry_point(CLASS_FACTORY_CONSTRUCTOR));
    if (!construct) {
        reason = "the module exports no class factory";
        return false;
    }
    // The exported constructor only builds in place, so the host allocates the storage itself,
    // sized by its own standard factory, with HT_Object's allocator.
    void* memory = HT_Object::operator new(sizeof(HT_Std_Plotter_Class_Factory));
    if (!memory) {
        reason = "out of memory";
        return false;
    }
    construct(memory);
    m_factory = static_cast<HT_Plotter_Class_Factory*>(memory);
    return true;
}

HT_Smart_Pointer<HT_Plotter_Definition> Driver_Session::build_definition() {
    HT_Smart_Pointer<HT_Plotter_Definition> definition(m_factory->HD_Create_Plotter_Definition(m_error_handler));
    // A null definition is returned as it is, without loading anything into it.
    if (!definition)
        return definition;
    std::unique_ptr<HT_Caps_Loader> loader(m_factory->HD_Create_Caps_Loader(m_error_handler));
    // Without a loader the definition goes unfilled, but it still gets its custom defaults below.
    if (loader)
        loader->Load(definition, HT_Caps_Loader::LOAD_ALL);
    start_custom_configuration(*definition);
    return definition;
}
