/*
 * Declares an abstract factory of plotter description objects and the standard factory that
 * implements it. Code that builds these objects calls the operations through an
 * HT_Plotter_Class_Factory pointer or reference. Because every operation is pure virtual, a
 * subclass can substitute its own product types without changing those callers. The includes
 * declare the product types named in the return types; only HT_Error_Handler and HT_Plotter_IO are
 * forward-declared. Neither class declares a field.
 */
#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
// The products' classes; the lists among them are instantiations of HT_Named_Object_List.
#include "platform/host/ht_caps_loader.h"
#include "platform/host/ht_caps_name_list.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_init_term.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_meta_capabilities.h"
#include "platform/host/ht_pen_components.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_raster_components.h"
#include "platform/host/ht_res_color_mem.h"
#include "platform/host/ht_shoebox.h"
#include "platform/host/ht_validators.h"

// These two types appear only as a pointer return type and as the argument of HT_Smart_Pointer, so
// forward declarations suffice for the signatures.
class HT_Error_Handler;
class HT_Plotter_IO;

// The host's class factory: one creation operation for every kind of host object a driver
// makes. Each operation answers a new object made with the host allocator, which the caller
// owns, or null when the allocator gives nothing. Errors thrown by a product's constructor
// pass to the caller (the memory is freed again). Operations that take the error handler
// by value release it before they return. The three texts of the plotter capabilities and
// configuration operations are not used by the standard products.
class HT_API HT_Plotter_Class_Factory : public HT_Object {
public:
    // Because this overrides a virtual destructor in HT_Object, deleting any factory through a
    // base pointer runs the derived destructor.
    ~HT_Plotter_Class_Factory() override;

    // Every operation is pure virtual and const, so a subclass must supply all of them and callers
    // may use a const factory. The caps loader, plotter IO and plotter definition operations take
    // the handler by value. A caller that keeps its handler passes a copy; one that does not can
    // move it in.
    virtual HT_Caps_Loader* HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    // Five value kinds: long, double, boolean, string and raw bytes. The return types are the base
    // kinds, so a factory may return any subclass of them.
    virtual HT_Long_Custom_Data* HD_Create_Long_Custom_Data() const = 0;
    virtual HT_Double_Custom_Data* HD_Create_Double_Custom_Data() const = 0;
    virtual HT_Boolean_Custom_Data* HD_Create_Boolean_Custom_Data() const = 0;
    virtual HT_String_Custom_Data* HD_Create_String_Custom_Data() const = 0;
    virtual HT_Raw_Custom_Data* HD_Create_Raw_Custom_Data() const = 0;
    // Each custom capability and configuration product comes from its own operation, so an
    // overriding factory can replace one product without touching the others.
    virtual HT_Custom_Capability_Value* HD_Create_Custom_Capability_Value() const = 0;
    virtual HT_Custom_Capability_Value_List* HD_Create_Custom_Capability_Value_List() const = 0;
    virtual HT_Custom_Capability* HD_Create_Custom_Capability() const = 0;
    virtual HT_Custom_Capability_List* HD_Create_Custom_Capability_List() const = 0;
    virtual HT_Custom_Capabilities* HD_Create_Custom_Capabilities() const = 0;
    virtual HT_Custom_Config_Item* HD_Create_Custom_Config_Item() const = 0;
    virtual HT_Custom_Config_Item_List* HD_Create_Custom_Config_Item_List() const = 0;
    virtual HT_Custom_Configurations* HD_Create_Custom_Configurations() const = 0;
    virtual HT_Custom_Validator* HD_Create_Custom_Validator() const = 0;
    // Init-term products form a capabilities, configuration and validator triple. The same pattern
    // repeats for IO, pen and ResColorMem below.
    virtual HT_InitTerm_Capabilities* HD_Create_InitTerm_Capabilities() const = 0;
    virtual HT_InitTerm_Configuration* HD_Create_InitTerm_Configuration() const = 0;
    virtual HT_InitTerm_Validator* HD_Create_InitTerm_Validator() const = 0;
    // Parity and handshake have list operations only; no single-item operation exists for them in
    // this interface.
    virtual HT_Baud_Rate* HD_Create_Baud_Rate() const = 0;
    virtual HT_Baud_Rate_List* HD_Create_Baud_Rate_List() const = 0;
    virtual HT_Parity_List* HD_Create_Parity_List() const = 0;
    virtual HT_Handshake_List* HD_Create_Handshake_List() const = 0;
    virtual HT_Protocol* HD_Create_Protocol() const = 0;
    virtual HT_Protocol_List* HD_Create_Protocol_List() const = 0;
    virtual HT_IO_Method* HD_Create_IO_Method() const = 0;
    virtual HT_IO_Method_List* HD_Create_IO_Method_List() const = 0;
    virtual HT_IO_Port* HD_Create_IO_Port() const = 0;
    virtual HT_IO_Port_List* HD_Create_IO_Port_List() const = 0;
    virtual HT_Plotter_IO_Configuration* HD_Create_Plotter_IO_Configuration() const = 0;
    virtual HT_Plotter_IO_Capabilities* HD_Create_Plotter_IO_Capabilities() const = 0;
    virtual HT_Plotter_IO_Validator* HD_Create_Plotter_IO_Validator() const = 0;
    // The only IO product that takes an error handler.
    virtual HT_Plotter_IO* HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    virtual HT_Linetype_Capabilities* HD_Create_Linetype_Capabilities() const = 0;
    // Most media item kinds pair with a list operation. Settings, capabilities, configuration,
    // validator and size-in-source stand alone, and size names exist only as a list.
    virtual HT_Media_Capabilities* HD_Create_Media_Capabilities() const = 0;
    virtual HT_Media_Configuration* HD_Create_Media_Configuration() const = 0;
    virtual HT_Media_Description* HD_Create_Media_Description() const = 0;
    virtual HT_Media_Description_List* HD_Create_Media_Description_List() const = 0;
    virtual HT_Media_Destination* HD_Create_Media_Destination() const = 0;
    virtual HT_Media_Collating* HD_Create_Media_Collating() const = 0;
    virtual HT_Media_Stapling* HD_Create_Media_Stapling() const = 0;
    virtual HT_Media_Cutting* HD_Create_Media_Cutting() const = 0;
    virtual HT_Media_Folding* HD_Create_Media_Folding() const = 0;
    virtual HT_Media_Settings* HD_Create_Media_Settings() const = 0;
    virtual HT_Media_Collating_List* HD_Create_Media_Collating_List() const = 0;
    virtual HT_Media_Stapling_List* HD_Create_Media_Stapling_List() const = 0;
    virtual HT_Media_Cutting_List* HD_Create_Media_Cutting_List() const = 0;
    virtual HT_Media_Folding_List* HD_Create_Media_Folding_List() const = 0;
    virtual HT_Media_Destination_List* HD_Create_Media_Destination_List() const = 0;
    virtual HT_Media_Size* HD_Create_Media_Size() const = 0;
    virtual HT_Media_Size_List* HD_Create_Media_Size_List() const = 0;
    virtual HT_Media_Size_In_Source* HD_Create_Media_Size_In_Source() const = 0;
    virtual HT_Media_Size_Name_List* HD_Create_Media_Size_Name_List() const = 0;
    virtual HT_Media_Source* HD_Create_Media_Source() const = 0;
    virtual HT_Media_Source_Entry* HD_Create_Media_Source_Entry() const = 0;
    virtual HT_Media_Source_Entry_List* HD_Create_Media_Source_Entry_List() const = 0;
    virtual HT_Media_Source_List* HD_Create_Media_Source_List() const = 0;
    virtual HT_Media_Validator* HD_Create_Media_Validator() const = 0;
    virtual HT_Media_Type* HD_Create_Media_Type() const = 0;
    virtual HT_Media_Type_List* HD_Create_Media_Type_List() const = 0;
    // Models and families each have an item and a list operation. The meta capabilities follow as
    // a single product.
    virtual HT_Model* HD_Create_Model() const = 0;
    virtual HT_Model_List* HD_Create_Model_List() const = 0;
    virtual HT_Family* HD_Create_Family() const = 0;
    virtual HT_Family_List* HD_Create_Family_List() const = 0;
    virtual HT_Meta_Capabilities* HD_Create_Meta_Capabilities() const = 0;
    // Pen products follow the triple pattern, plus a pen item and a pen list.
    virtual HT_Pen_Capabilities* HD_Create_Pen_Capabilities() const = 0;
    virtual HT_Pen_Configuration* HD_Create_Pen_Configuration() const = 0;
    virtual HT_Pen* HD_Create_Pen() const = 0;
    virtual HT_Pen_List* HD_Create_Pen_List() const = 0;
    virtual HT_Pen_Validator* HD_Create_Pen_Validator() const = 0;
    // Raster capabilities stand alone; memory areas, dither matrices, dithering methods and
    // resolutions each pair an item with a list.
    virtual HT_Raster_Capabilities* HD_Create_Raster_Capabilities() const = 0;
    virtual HT_Mem_Area* HD_Create_Mem_Area() const = 0;
    virtual HT_Mem_Area_List* HD_Create_Mem_Area_List() const = 0;
    virtual HT_Dither_Matrix* HD_Create_Dither_Matrix() const = 0;
    virtual HT_Dither_Matrix_List* HD_Create_Dither_Matrix_List() const = 0;
    virtual HT_Dithering_Method* HD_Create_Dithering_Method() const = 0;
    virtual HT_Dithering_List* HD_Create_Dithering_List() const = 0;
    virtual HT_Resolution* HD_Create_Resolution() const = 0;
    virtual HT_Resolution_List* HD_Create_Resolution_List() const = 0;
    // Six ResColorMem operations: an item, a list, settings, and the capabilities, configuration
    // and validator triple.
    virtual HT_ResColorMem* HD_Create_ResColorMem() const = 0;
    virtual HT_ResColorMem_List* HD_Create_ResColorMem_List() const = 0;
    virtual HT_ResColorMem_Settings* HD_Create_ResColorMem_Settings() const = 0;
    virtual HT_ResColorMem_Capabilities* HD_Create_ResColorMem_Capabilities() const = 0;
    virtual HT_ResColorMem_Configuration* HD_Create_ResColorMem_Configuration() const = 0;
    virtual HT_ResColorMem_Validator* HD_Create_ResColorMem_Validator() const = 0;
    // The plotter-wide validator is created without arguments.
    virtual HT_Plotter_Validator* HD_Create_Plotter_Validator() const = 0;
    // The name, model and family texts are available to an overriding factory. The standard
    // factory ignores all three, so a caller cannot rely on them being stored in the product.
    virtual HT_Plotter_Capabilities* HD_Create_Plotter_Capabilities(const wchar_t* name, const wchar_t* model, const wchar_t* family) const = 0;
    // The element and list types declared in ht_caps_name_list.h.
    virtual HT_Caps_Name_List_Object* HD_Create_Caps_Name_List_Object() const = 0;
    virtual HT_Caps_Name_List* HD_Create_Caps_Name_List() const = 0;
    // Takes the same three texts as the capabilities operation, and the standard factory ignores
    // them here too.
    virtual HT_Plotter_Configuration* HD_Create_Plotter_Configuration(const wchar_t* name, const wchar_t* model, const wchar_t* family) const = 0;
    // Takes the error handler by value like the caps loader and plotter IO operations.
    virtual HT_Plotter_Definition* HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const = 0;
    // Two distinct shoebox products, each with its own operation.
    virtual HT_Shoebox* HD_Create_Shoebox() const = 0;
    virtual HT_CAD_Shoebox* HD_Create_CAD_Shoebox() const = 0;
};

// The host's standard factory: every operation makes the host's standard product.
class HT_API HT_Std_Plotter_Class_Factory : public HT_Plotter_Class_Factory {
public:
    // Copy construction and assignment are deleted, and no move operations are declared. A
    // standard factory therefore can be neither copied nor moved, and is shared by pointer or
    // reference.
    HT_Std_Plotter_Class_Factory();
    HT_Std_Plotter_Class_Factory(const HT_Std_Plotter_Class_Factory&) = delete;
    HT_Std_Plotter_Class_Factory& operator=(const HT_Std_Plotter_Class_Factory&) = delete;
    // Overrides the base's virtual destructor; both are defaulted in ht_class_factory.cpp.
    ~HT_Std_Plotter_Class_Factory() override;

    // Each override is defined in ht_class_factory.cpp as a single new expression.
    HT_Caps_Loader* HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Long_Custom_Data* HD_Create_Long_Custom_Data() const override;
    HT_Double_Custom_Data* HD_Create_Double_Custom_Data() const override;
    HT_Boolean_Custom_Data* HD_Create_Boolean_Custom_Data() const override;
    HT_String_Custom_Data* HD_Create_String_Custom_Data() const override;
    HT_Raw_Custom_Data* HD_Create_Raw_Custom_Data() const override;
    HT_Custom_Capability_Value* HD_Create_Custom_Capability_Value() const override;
    HT_Custom_Capability_Value_List* HD_Create_Custom_Capability_Value_List() const override;
    HT_Custom_Capability* HD_Create_Custom_Capability() const override;
    HT_Custom_Capability_List* HD_Create_Custom_Capability_List() const override;
    HT_Custom_Capabilities* HD_Create_Custom_Capabilities() const override;
    HT_Custom_Config_Item* HD_Create_Custom_Config_Item() const override;
    HT_Custom_Config_Item_List* HD_Create_Custom_Config_Item_List() const override;
    HT_Custom_Configurations* HD_Create_Custom_Configurations() const override;
    HT_Custom_Validator* HD_Create_Custom_Validator() const override;
    HT_InitTerm_Capabilities* HD_Create_InitTerm_Capabilities() const override;
    HT_InitTerm_Configuration* HD_Create_InitTerm_Configuration() const override;
    HT_InitTerm_Validator* HD_Create_InitTerm_Validator() const override;
    HT_Baud_Rate* HD_Create_Baud_Rate() const override;
    HT_Baud_Rate_List* HD_Create_Baud_Rate_List() const override;
    HT_Parity_List* HD_Create_Parity_List() const override;
    HT_Handshake_List* HD_Create_Handshake_List() const override;
    HT_Protocol* HD_Create_Protocol() const override;
    HT_Protocol_List* HD_Create_Protocol_List() const override;
    HT_IO_Method* HD_Create_IO_Method() const override;
    HT_IO_Method_List* HD_Create_IO_Method_List() const override;
    HT_IO_Port* HD_Create_IO_Port() const override;
    HT_IO_Port_List* HD_Create_IO_Port_List() const override;
    HT_Plotter_IO_Configuration* HD_Create_Plotter_IO_Configuration() const override;
    HT_Plotter_IO_Capabilities* HD_Create_Plotter_IO_Capabilities() const override;
    HT_Plotter_IO_Validator* HD_Create_Plotter_IO_Validator() const override;
    HT_Plotter_IO* HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Linetype_Capabilities* HD_Create_Linetype_Capabilities() const override;
    HT_Media_Capabilities* HD_Create_Media_Capabilities() const override;
    HT_Media_Configuration* HD_Create_Media_Configuration() const override;
    HT_Media_Description* HD_Create_Media_Description() const override;
    HT_Media_Description_List* HD_Create_Media_Description_List() const override;
    HT_Media_Destination* HD_Create_Media_Destination() const override;
    HT_Media_Collating* HD_Create_Media_Collating() const override;
    HT_Media_Stapling* HD_Create_Media_Stapling() const override;
    HT_Media_Cutting* HD_Create_Media_Cutting() const override;
    HT_Media_Folding* HD_Create_Media_Folding() const override;
    HT_Media_Settings* HD_Create_Media_Settings() const override;
    HT_Media_Collating_List* HD_Create_Media_Collating_List() const override;
    HT_Media_Stapling_List* HD_Create_Media_Stapling_List() const override;
    HT_Media_Cutting_List* HD_Create_Media_Cutting_List() const override;
    HT_Media_Folding_List* HD_Create_Media_Folding_List() const override;
    HT_Media_Destination_List* HD_Create_Media_Destination_List() const override;
    HT_Media_Size* HD_Create_Media_Size() const override;
    HT_Media_Size_List* HD_Create_Media_Size_List() const override;
    HT_Media_Size_In_Source* HD_Create_Media_Size_In_Source() const override;
    HT_Media_Size_Name_List* HD_Create_Media_Size_Name_List() const override;
    HT_Media_Source* HD_Create_Media_Source() const override;
    HT_Media_Source_Entry* HD_Create_Media_Source_Entry() const override;
    HT_Media_Source_Entry_List* HD_Create_Media_Source_Entry_List() const override;
    HT_Media_Source_List* HD_Create_Media_Source_List() const override;
    HT_Media_Validator* HD_Create_Media_Validator() const override;
    HT_Media_Type* HD_Create_Media_Type() const override;
    HT_Media_Type_List* HD_Create_Media_Type_List() const override;
    HT_Model* HD_Create_Model() const override;
    HT_Model_List* HD_Create_Model_List() const override;
    HT_Family* HD_Create_Family() const override;
    HT_Family_List* HD_Create_Family_List() const override;
    HT_Meta_Capabilities* HD_Create_Meta_Capabilities() const override;
    HT_Pen_Capabilities* HD_Create_Pen_Capabilities() const override;
    HT_Pen_Configuration* HD_Create_Pen_Configuration() const override;
    HT_Pen* HD_Create_Pen() const override;
    HT_Pen_List* HD_Create_Pen_List() const override;
    HT_Pen_Validator* HD_Create_Pen_Validator() const override;
    HT_Raster_Capabilities* HD_Create_Raster_Capabilities() const override;
    HT_Mem_Area* HD_Create_Mem_Area() const override;
    HT_Mem_Area_List* HD_Create_Mem_Area_List() const override;
    HT_Dither_Matrix* HD_Create_Dither_Matrix() const override;
    HT_Dither_Matrix_List* HD_Create_Dither_Matrix_List() const override;
    HT_Dithering_Method* HD_Create_Dithering_Method() const override;
    HT_Dithering_List* HD_Create_Dithering_List() const override;
    HT_Resolution* HD_Create_Resolution() const override;
    HT_Resolution_List* HD_Create_Resolution_List() const override;
    HT_ResColorMem* HD_Create_ResColorMem() const override;
    HT_ResColorMem_List* HD_Create_ResColorMem_List() const override;
    HT_ResColorMem_Settings* HD_Create_ResColorMem_Settings() const override;
    HT_ResColorMem_Capabilities* HD_Create_ResColorMem_Capabilities() const override;
    HT_ResColorMem_Configuration* HD_Create_ResColorMem_Configuration() const override;
    HT_ResColorMem_Validator* HD_Create_ResColorMem_Validator() const override;
    HT_Plotter_Validator* HD_Create_Plotter_Validator() const override;
    // The parameter names appear only here; the definition leaves them unnamed and unused.
    HT_Plotter_Capabilities* HD_Create_Plotter_Capabilities(const wchar_t* name, const wchar_t* model, const wchar_t* family) const override;
    HT_Caps_Name_List_Object* HD_Create_Caps_Name_List_Object() const override;
    HT_Caps_Name_List* HD_Create_Caps_Name_List() const override;
    HT_Plotter_Configuration* HD_Create_Plotter_Configuration(const wchar_t* name, const wchar_t* model, const wchar_t* family) const override;
    HT_Plotter_Definition* HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    HT_Shoebox* HD_Create_Shoebox() const override;
    HT_CAD_Shoebox* HD_Create_CAD_Shoebox() const override;
};
