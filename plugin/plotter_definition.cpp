/*
 * Builds the driver's plotter definition: a driver class factory first, then the meta
 * capabilities, a capabilities container, a configuration and a shoebox, in that order. Filling
 * the meta capabilities reads the module's own path and version-record translations, loads the
 * edition's capabilities file, and copies the descriptor and info of its first directory entry
 * into the family and model. Each failed step raises a host exception.
 */
#include "plugin/plotter_definition.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "editions/edition.h"
#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_palette.h"
#include "platform/host/pm_object.h"
#include "platform/mfc/afxwin.h"
#include "plugin/app.h"
#include "plugin/class_factory.h"
#include "plugin/custom_configure.h"
#include "plugin/driver_errors.h"
#include "plugin/plotter_capabilities.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* UNIT_LABEL = L"rasterpldef";
constexpr const wchar_t* INIT_META_CAPS = L"HT_RASTER_Plotter_Definition::initMetaCaps";
constexpr const wchar_t* MAKER_NAME = L"ORVEL";
constexpr const wchar_t* DRC_NODE = L"\\DPIA_directory";
constexpr int MAKER_TEXT_BUFFER = 4096;
constexpr int DRIVER_PATH_START_SIZE = 64;
constexpr std::int32_t COLOR_SYSTEM_BITONAL = 2;

// Init errors carry the meta-caps label and the caller's string id, so a failed allocation and a
// missing driver file are told apart by their id.
[[noreturn]] void raise_init_error(int id, const wchar_t* detail) {
    raster_raise_error(id, INIT_META_CAPS, detail, RASTER_UNIT_RASTERPLDEF);
}

[[noreturn]] void raise_unit_error(const wchar_t* detail) {
    raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, UNIT_LABEL, detail, RASTER_UNIT_RASTERPLDEF);
}

HT_String maker_text() {
    wchar_t format[MAKER_TEXT_BUFFER] = {};
    // A format longer than the buffer is cut by the load rather than overrunning it; the maker
    // name is the only argument given to the format.
    LoadStringW(raster_plotter_resource_module(), IDS_BY_MAKER, format, MAKER_TEXT_BUFFER);
    HT_String text;
    text.Format(format, MAKER_NAME);
    return text;
}

HT_String operating_system_text() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = 276;
    GetVersionExW(&version);
    HT_String text;
    text.Format(L"%d,%d,%d", static_cast<int>(version.dwPlatformId), static_cast<int>(version.dwMajorVersion),
                static_cast<int>(version.dwMinorVersion));
    return text;
}

bool capabilities_file_readable(const std::wstring& path) {
    // The path is converted to UTF-8 for fopen, and the file is only opened and closed to prove it
    // can be read.
    std::FILE* file = std::fopen(win::to_utf8(path).c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Reads a property of the capabilities file into a text: a buffer of size / 2 + 1 wide
// characters whose last element stays 0, whatever the reader answers.
bool read_property(const PM_Object& reader, const wchar_t* path, std::wstring& out) {
    const std::int32_t size = reader.getPropertySize(path, PM_Object::WHOLE_PROPERTY);
    // A size of 0 or below leaves one element, so the text comes out empty; a size of 10 gives 10
    // / 2 + 1 = 6 elements.
    const std::size_t elements = static_cast<std::size_t>(size > 0 ? size : 0) / 2 + 1;
    std::unique_ptr<wchar_t[]> buffer(new (std::nothrow) wchar_t[elements]());
    if (!buffer)
        return false;
    buffer[elements - 1] = L'\0';
    reader.GetProperty(path, buffer.get(), size, PM_Object::WHOLE_PROPERTY);
    out = buffer.get();
    return true;
}

}  // namespace

HT_RASTER_Plotter_Definition::HT_RASTER_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : HT_Std_Plotter_Definition(error_handler) {
    HT_RASTER_Plotter_Class_Factory* factory = new HT_RASTER_Plotter_Class_Factory;
    if (!factory)
        raise_unit_error(L"m_cf");
    // m_cf must be set before the init steps, because initMetaCaps and initPlotterConfig make
    // their parts through it.
    m_cf = factory;
    // The meta capabilities come first, so a missing driver path, version record or capabilities
    // file raises before any capabilities or configuration object is made.
    initMetaCaps();
    initPlotterCaps();
    initPlotterConfig();

    // A definition without its shoebox would pass for complete; its allocation failing is
    // reported like those of the other parts.
    std::unique_ptr<HT_CAD_Shoebox> cad_shoebox(m_cf->HD_Create_CAD_Shoebox());
    std::unique_ptr<HT_Shoebox> shoebox(m_cf->HD_Create_Shoebox());
    if (!cad_shoebox || !shoebox)
        raise_unit_error(L"shoebox");
    cad_shoebox->set_folder(L"c:\\");
    shoebox->set_cad_shoebox(cad_shoebox.get());
    set_shoebox(shoebox.get());
    error_handler.release();
}

HT_RASTER_Plotter_Definition::~HT_RASTER_Plotter_Definition() = default;

void HT_RASTER_Plotter_Definition::initMetaCaps() {
    // All three parts are made before the check, so any failure is reported once under a single
    // detail that names all three.
    std::unique_ptr<HT_Meta_Capabilities> meta(m_cf->HD_Create_Meta_Capabilities());
    std::unique_ptr<HT_Model> model(m_cf->HD_Create_Model());
    std::unique_ptr<HT_Family> family(m_cf->HD_Create_Family());
    if (!meta || !model || !family)
        raise_init_error(IDS_ERR_MEMORY_ALLOCATION, L"pmeta_pmodel_pfamily");

    meta->set_version(raster_edition::current().version_text);
    meta->set_numeric_setting(0);

    HT_String driver_path;
    // An empty path counts as a failure too, because the translations and the capabilities file
    // are both found through it.
    if (!get_driver_path_name(driver_path) || driver_path.empty())
        raise_init_error(IDS_ERR_DRIVER_INIT, L"driverPathName");
    meta->set_driver_path(driver_path.text());
    meta->set_maker(maker_text().text());

    family->set_numeric_setting(0);
    model->set_numeric_settings(0, 0);
    for (int i = 0; i < HT_Model::text_setting_count; ++i)
        model->set_text_setting(i, L"");
    model->set_os_text(operating_system_text().text());

    HT_String translations;
    // The translations come from the version record of the driver's own file.
    if (!get_version_translations(driver_path.text(), translations))
        raise_init_error(IDS_ERR_DRIVER_INIT, L"driverlocale");
    model->set_translations(translations.text());
    model->set_numeric_settings(1, 0);
    // Adds four pairs, each with 5 as its first value and 3, 4, 7 and 8 in turn as its second.
    for (std::int32_t pair_value : {3, 4, 7, 8})
        model->add_pair(5, pair_value);

    std::wstring drc_path;
    // The capabilities file must both have a path for the current edition and open for reading;
    // either failure reports the same error.
    if (!raster_edition::capabilities_file_path(raster_edition::current(), driver_path.text(), drc_path) ||
        !capabilities_file_readable(drc_path))
        raise_init_error(IDS_ERR_DRIVER_INIT, L"DRC File");

    std::unique_ptr<PM_Object> reader(new PM_Object(get_error_handler()));
    try {
        if (reader)
            reader->load(drc_path.c_str(), PM_Object::FILE_TYPE_DRC, L"\\");
    } catch (HT_Exception* error) {
        error->push_context(INIT_META_CAPS);
        throw;
    }
    // A reader that could not be made gives no iterator, which is reported as a memory-allocation
    // error.
    std::unique_ptr<PM_Iterator> iterator(reader ? reader->newIterator(DRC_NODE, PM_Object::ITERATE_CHILD_NODES)
                                                 : nullptr);
    if (!iterator)
        raise_unit_error(L"pIter");
    HT_String node_name;
    int node_type = 0;
    // Only the first child node is used: having none, or having an alias first, is an init error.
    if (!iterator->nextNode(node_name, node_type) || node_type == PM_Iterator::NODE_TYPE_ALIAS)
        raise_init_error(IDS_ERR_DRIVER_INIT, L"node_name");

    HT_String descriptor_path, info_path;
    // For a first node named N, the two properties read are \DPIA_directory\N\descriptor and
    // \DPIA_directory\N\info.
    descriptor_path.Format(L"\\DPIA_directory\\%s\\descriptor", node_name.text());
    info_path.Format(L"\\DPIA_directory\\%s\\info", node_name.text());
    std::wstring descriptor, info;
    if (!read_property(*reader, descriptor_path.text(), descriptor) || !read_property(*reader, info_path.text(), info))
        raise_init_error(IDS_ERR_DRIVER_INIT, L"descriptor");
    HT_String family_descriptor, model_descriptor, family_info, model_info;
    // Each compound text splits into a family part and a model part; a failed split reports the
    // same detail as a failed read.
    if (!extract_compound_str_ex(descriptor.c_str(), family_descriptor, model_descriptor) ||
        !extract_compound_str_ex(info.c_str(), family_info, model_info))
        raise_init_error(IDS_ERR_DRIVER_INIT, L"descriptor");
    family->set_descriptor(family_descriptor.text());
    model->set_descriptor(model_descriptor.text());
    family->set_info(family_info.text());
    model->set_info(model_info.text());

    meta->set_family(family.get());
    meta->set_model(model.get());
    set_meta_capabilities(meta.release());
}

// Capabilities that cannot be allocated are an error, as the configuration's are: a
// definition without them would pass for complete.
void HT_RASTER_Plotter_Definition::initPlotterCaps() {
    HT_Plotter_Capabilities* capabilities = new HT_RASTER_Plotter_Capabilities;
    if (!capabilities)
        raise_unit_error(L"plotter_caps");
    set_plotter_capabilities(capabilities);
}

void HT_RASTER_Plotter_Definition::initPlotterConfig() {
    if (!m_cf)
        raise_unit_error(L"pCF");
    HT_Plotter_Configuration* configuration = m_cf->HD_Create_Plotter_Configuration(L"", L"", L"");
    if (!configuration)
        raise_unit_error(L"plotter_config");
    set_plotter_configuration(configuration);
}

bool HT_RASTER_Plotter_Definition::get_driver_path_name(HT_String& out) {
    // Makes the driver's own MFC module state current, so the instance handle read next is the
    // driver's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    out.copy(L"");
    HMODULE module = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
    if (!module)
        raise_unit_error(L"procmodule");
    // The name's length is not known beforehand: the buffer grows until the name fits.
    DWORD size = DRIVER_PATH_START_SIZE;
    std::unique_ptr<wchar_t[]> buffer;
    DWORD length = 0;
    for (;;) {
        std::unique_ptr<wchar_t[]> larger(new (std::nothrow) wchar_t[size]());
        if (!larger)
            raise_unit_error(L"buffer");
        buffer = std::move(larger);
        length = GetModuleFileNameW(module, buffer.get(), size);
        // A zero length is a failed query and ends the loop, while a length that fills the buffer
        // may be cut, so the size doubles. For a 100-character path, size 64 returns 64, then size
        // 128 returns 100, and 101 < 128 ends the loop.
        if (length == 0 || length + 1 < size)
            break;
        size *= 2;
    }
    out.copy(buffer.get());
    // On a failed query, out receives the untouched zero-filled buffer and false is returned.
    return length != 0;
}

bool HT_RASTER_Plotter_Definition::get_version_translations(const wchar_t* file_path, HT_String& out) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file_path, &handle);
    if (size == 0)
        return false;
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
    if (!block || !GetFileVersionInfoW(file_path, handle, size, block.get()))
        return false;
    void* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.get(), L"\\VarFileInfo\\Translation", &translations, &length))
        return false;
    const auto* entries = static_cast<const DWORD*>(translations);
    // The block holds 4-byte entries, so length / 4 of them are formatted; two entries give the
    // first in hex, a comma, then the second. Entries are appended after whatever out already
    // held.
    for (UINT i = 0; i < length / 4; ++i) {
        HT_String entry;
        entry.Format(i == 0 ? L"%X" : L",%X", static_cast<unsigned>(entries[i]));
        out.concatenate(entry.text());
    }
    return true;
}

bool HT_RASTER_Plotter_Definition::Custom_Config_UI_Available() { return true; }

bool HT_RASTER_Plotter_Definition::CustomConfigure(HWND window) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return raster_run_custom_properties(*this, window);
}

bool HT_RASTER_Plotter_Definition::get_driver_hints_helpfile(HT_String& file, HT_String& topic) {
    file.copy(raster_edition::help_file_name);
    topic.copy(L"html/menu01");
    return true;
}

bool HT_RASTER_Plotter_Definition::get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const {
    if (!palette)
        return false;
    // Each link of the chain, from the capabilities and configuration down to the current colour
    // depth, answers false when it is missing and leaves the palette untouched.
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = get_plotter_capabilities();
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm_capabilities =
        capabilities ? capabilities->get_res_color_mem_capabilities() : nullptr;
    if (!rcm_capabilities)
        return false;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = get_plotter_configuration();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> rcm_configuration =
        configuration ? configuration->get_res_color_mem_configuration() : nullptr;
    if (!rcm_configuration)
        return false;
    HT_Smart_Pointer<HT_ResColorMem> depth =
        rcm_capabilities->get_color_depth_entry(rcm_configuration->get_current_color_depth_index());
    // Only colour system 2, the bitonal one, changes the palette; any other depth answers false.
    if (!depth || depth->get_color_system() != COLOR_SYSTEM_BITONAL)
        return false;
    HT_RGBA* entry = palette->entry_helper(0);
    if (!entry)
        return false;
    *entry = HT_RGBA{0, 0, 0, 255};
    return true;
}
