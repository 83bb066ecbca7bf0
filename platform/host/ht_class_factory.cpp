/*
 * Implements the standard class factory. Each creation operation allocates its product with new
 * and returns the raw pointer, which hands ownership to the caller. Most operations construct
 * exactly the type they declare. The caps loader, the five custom data kinds and the plotter
 * capabilities, configuration and definition instead construct a distinct concrete type and return
 * it through the declared base pointer. No operation reads or changes any member of the factory,
 * so calls may come in any order and each call yields a separate new object.
 */
#include "platform/host/ht_class_factory.h"

#include <utility>

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_plotter_io.h"

// Defined out of line in this unit rather than in the header; it does no more than destroy the
// HT_Object base.
HT_Plotter_Class_Factory::~HT_Plotter_Class_Factory() = default;

// The standard factory declares no members of its own, so there is nothing to set up or release,
// and one instance can serve any number of creation calls.
HT_Std_Plotter_Class_Factory::HT_Std_Plotter_Class_Factory() = default;
HT_Std_Plotter_Class_Factory::~HT_Std_Plotter_Class_Factory() = default;

// The caps loader product is a PM_DRC_Caps_Loader, returned through the HT_Caps_Loader pointer.
// The by-value handler is handed on with std::move, so the loader's constructor receives the
// caller's handler. Whatever remains in the parameter is released when the operation returns.
HT_Caps_Loader* HT_Std_Plotter_Class_Factory::HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const { return new PM_DRC_Caps_Loader(std::move(error_handler)); }
// The five custom data operations construct the HT_Std_ subclass of the requested kind and return
// it as the declared base kind. A caller therefore sees only the base interface, while clone on
// the standard types returns the standard type again.
HT_Long_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Long_Custom_Data() const { return new HT_Std_Long_Custom_Data(); }
HT_Double_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Double_Custom_Data() const { return new HT_Std_Double_Custom_Data(); }
HT_Boolean_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Boolean_Custom_Data() const { return new HT_Std_Boolean_Custom_Data(); }
HT_String_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_String_Custom_Data() const { return new HT_Std_String_Custom_Data(); }
HT_Raw_Custom_Data* HT_Std_Plotter_Class_Factory::HD_Create_Raw_Custom_Data() const { return new HT_Std_Raw_Custom_Data(); }
// Values, capabilities and configuration items are made apart from their lists. The factory never
// puts an element into a list, so a caller creates both and fills the list itself. The empty
// parentheses value-initialize each product.
HT_Custom_Capability_Value* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_Value() const { return new HT_Custom_Capability_Value(); }
HT_Custom_Capability_Value_List* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_Value_List() const { return new HT_Custom_Capability_Value_List(); }
HT_Custom_Capability* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability() const { return new HT_Custom_Capability(); }
HT_Custom_Capability_List* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability_List() const { return new HT_Custom_Capability_List(); }
HT_Custom_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capabilities() const { return new HT_Custom_Capabilities(); }
HT_Custom_Config_Item* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Config_Item() const { return new HT_Custom_Config_Item(); }
HT_Custom_Config_Item_List* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Config_Item_List() const { return new HT_Custom_Config_Item_List(); }
HT_Custom_Configurations* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Configurations() const { return new HT_Custom_Configurations(); }
// Validators, like every product here, receive no capabilities or configuration when they are
// created.
HT_Custom_Validator* HT_Std_Plotter_Class_Factory::HD_Create_Custom_Validator() const { return new HT_Custom_Validator(); }
HT_InitTerm_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_InitTerm_Capabilities() const { return new HT_InitTerm_Capabilities(); }
HT_InitTerm_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_InitTerm_Configuration() const { return new HT_InitTerm_Configuration(); }
HT_InitTerm_Validator* HT_Std_Plotter_Class_Factory::HD_Create_InitTerm_Validator() const { return new HT_InitTerm_Validator(); }
// Baud rate has both an item and a list operation. Parity and handshake have list operations only,
// so this factory cannot create a single parity or handshake item.
HT_Baud_Rate* HT_Std_Plotter_Class_Factory::HD_Create_Baud_Rate() const { return new HT_Baud_Rate(); }
HT_Baud_Rate_List* HT_Std_Plotter_Class_Factory::HD_Create_Baud_Rate_List() const { return new HT_Baud_Rate_List(); }
HT_Parity_List* HT_Std_Plotter_Class_Factory::HD_Create_Parity_List() const { return new HT_Parity_List(); }
HT_Handshake_List* HT_Std_Plotter_Class_Factory::HD_Create_Handshake_List() const { return new HT_Handshake_List(); }
HT_Protocol* HT_Std_Plotter_Class_Factory::HD_Create_Protocol() const { return new HT_Protocol(); }
HT_Protocol_List* HT_Std_Plotter_Class_Factory::HD_Create_Protocol_List() const { return new HT_Protocol_List(); }
HT_IO_Method* HT_Std_Plotter_Class_Factory::HD_Create_IO_Method() const { return new HT_IO_Method(); }
HT_IO_Method_List* HT_Std_Plotter_Class_Factory::HD_Create_IO_Method_List() const { return new HT_IO_Method_List(); }
HT_IO_Port* HT_Std_Plotter_Class_Factory::HD_Create_IO_Port() const { return new HT_IO_Port(); }
HT_IO_Port_List* HT_Std_Plotter_Class_Factory::HD_Create_IO_Port_List() const { return new HT_IO_Port_List(); }
// The IO configuration, capabilities and validator are built with no arguments. The plotter IO
// object below is the only IO product that receives an error handler.
HT_Plotter_IO_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO_Configuration() const { return new HT_Plotter_IO_Configuration(); }
HT_Plotter_IO_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO_Capabilities() const { return new HT_Plotter_IO_Capabilities(); }
HT_Plotter_IO_Validator* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO_Validator() const { return new HT_Plotter_IO_Validator(); }
// The complete HT_Plotter_IO type that new needs comes into this unit from ht_plotter_io.h, since
// the header only forward-declares it. The handler is moved in, as for the caps loader.
HT_Plotter_IO* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler) const { return new HT_Plotter_IO(std::move(error_handler)); }
HT_Linetype_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Linetype_Capabilities() const { return new HT_Linetype_Capabilities(); }
HT_Media_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Media_Capabilities() const { return new HT_Media_Capabilities(); }
HT_Media_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Media_Configuration() const { return new HT_Media_Configuration(); }
HT_Media_Description* HT_Std_Plotter_Class_Factory::HD_Create_Media_Description() const { return new HT_Media_Description(); }
HT_Media_Description_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Description_List() const { return new HT_Media_Description_List(); }
HT_Media_Destination* HT_Std_Plotter_Class_Factory::HD_Create_Media_Destination() const { return new HT_Media_Destination(); }
HT_Media_Collating* HT_Std_Plotter_Class_Factory::HD_Create_Media_Collating() const { return new HT_Media_Collating(); }
HT_Media_Stapling* HT_Std_Plotter_Class_Factory::HD_Create_Media_Stapling() const { return new HT_Media_Stapling(); }
HT_Media_Cutting* HT_Std_Plotter_Class_Factory::HD_Create_Media_Cutting() const { return new HT_Media_Cutting(); }
HT_Media_Folding* HT_Std_Plotter_Class_Factory::HD_Create_Media_Folding() const { return new HT_Media_Folding(); }
HT_Media_Settings* HT_Std_Plotter_Class_Factory::HD_Create_Media_Settings() const { return new HT_Media_Settings(); }
HT_Media_Collating_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Collating_List() const { return new HT_Media_Collating_List(); }
HT_Media_Stapling_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Stapling_List() const { return new HT_Media_Stapling_List(); }
HT_Media_Cutting_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Cutting_List() const { return new HT_Media_Cutting_List(); }
HT_Media_Folding_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Folding_List() const { return new HT_Media_Folding_List(); }
HT_Media_Destination_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Destination_List() const { return new HT_Media_Destination_List(); }
// The size list, the size-in-source item and the size name list are created independently. Nothing
// here ties the names to the sizes.
HT_Media_Size* HT_Std_Plotter_Class_Factory::HD_Create_Media_Size() const { return new HT_Media_Size(); }
HT_Media_Size_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Size_List() const { return new HT_Media_Size_List(); }
HT_Media_Size_In_Source* HT_Std_Plotter_Class_Factory::HD_Create_Media_Size_In_Source() const { return new HT_Media_Size_In_Source(); }
HT_Media_Size_Name_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Size_Name_List() const { return new HT_Media_Size_Name_List(); }
// A media source, a source entry and the lists of each are four separate products. No entry list
// is created inside a source.
HT_Media_Source* HT_Std_Plotter_Class_Factory::HD_Create_Media_Source() const { return new HT_Media_Source(); }
HT_Media_Source_Entry* HT_Std_Plotter_Class_Factory::HD_Create_Media_Source_Entry() const { return new HT_Media_Source_Entry(); }
HT_Media_Source_Entry_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Source_Entry_List() const { return new HT_Media_Source_Entry_List(); }
HT_Media_Source_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Source_List() const { return new HT_Media_Source_List(); }
HT_Media_Validator* HT_Std_Plotter_Class_Factory::HD_Create_Media_Validator() const { return new HT_Media_Validator(); }
HT_Media_Type* HT_Std_Plotter_Class_Factory::HD_Create_Media_Type() const { return new HT_Media_Type(); }
HT_Media_Type_List* HT_Std_Plotter_Class_Factory::HD_Create_Media_Type_List() const { return new HT_Media_Type_List(); }
HT_Model* HT_Std_Plotter_Class_Factory::HD_Create_Model() const { return new HT_Model(); }
HT_Model_List* HT_Std_Plotter_Class_Factory::HD_Create_Model_List() const { return new HT_Model_List(); }
HT_Family* HT_Std_Plotter_Class_Factory::HD_Create_Family() const { return new HT_Family(); }
HT_Family_List* HT_Std_Plotter_Class_Factory::HD_Create_Family_List() const { return new HT_Family_List(); }
HT_Meta_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Meta_Capabilities() const { return new HT_Meta_Capabilities(); }
HT_Pen_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Pen_Capabilities() const { return new HT_Pen_Capabilities(); }
HT_Pen_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Pen_Configuration() const { return new HT_Pen_Configuration(); }
HT_Pen* HT_Std_Plotter_Class_Factory::HD_Create_Pen() const { return new HT_Pen(); }
HT_Pen_List* HT_Std_Plotter_Class_Factory::HD_Create_Pen_List() const { return new HT_Pen_List(); }
HT_Pen_Validator* HT_Std_Plotter_Class_Factory::HD_Create_Pen_Validator() const { return new HT_Pen_Validator(); }
// Raster capabilities stand alone, while memory areas, dither matrices, dithering methods and
// resolutions each get an item and a list operation.
HT_Raster_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Raster_Capabilities() const { return new HT_Raster_Capabilities(); }
HT_Mem_Area* HT_Std_Plotter_Class_Factory::HD_Create_Mem_Area() const { return new HT_Mem_Area(); }
HT_Mem_Area_List* HT_Std_Plotter_Class_Factory::HD_Create_Mem_Area_List() const { return new HT_Mem_Area_List(); }
HT_Dither_Matrix* HT_Std_Plotter_Class_Factory::HD_Create_Dither_Matrix() const { return new HT_Dither_Matrix(); }
HT_Dither_Matrix_List* HT_Std_Plotter_Class_Factory::HD_Create_Dither_Matrix_List() const { return new HT_Dither_Matrix_List(); }
HT_Dithering_Method* HT_Std_Plotter_Class_Factory::HD_Create_Dithering_Method() const { return new HT_Dithering_Method(); }
HT_Dithering_List* HT_Std_Plotter_Class_Factory::HD_Create_Dithering_List() const { return new HT_Dithering_List(); }
HT_Resolution* HT_Std_Plotter_Class_Factory::HD_Create_Resolution() const { return new HT_Resolution(); }
HT_Resolution_List* HT_Std_Plotter_Class_Factory::HD_Create_Resolution_List() const { return new HT_Resolution_List(); }
// The six ResColorMem operations are all plain value-initialized constructions with no arguments.
HT_ResColorMem* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem() const { return new HT_ResColorMem(); }
HT_ResColorMem_List* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_List() const { return new HT_ResColorMem_List(); }
HT_ResColorMem_Settings* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Settings() const { return new HT_ResColorMem_Settings(); }
HT_ResColorMem_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Capabilities() const { return new HT_ResColorMem_Capabilities(); }
HT_ResColorMem_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Configuration() const { return new HT_ResColorMem_Configuration(); }
HT_ResColorMem_Validator* HT_Std_Plotter_Class_Factory::HD_Create_ResColorMem_Validator() const { return new HT_ResColorMem_Validator(); }
HT_Plotter_Validator* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Validator() const { return new HT_Plotter_Validator(); }
// The name, model and family parameters are unnamed and unused. Any three texts, null included,
// give the same new HT_Std_Plotter_Capabilities.
HT_Plotter_Capabilities* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(const wchar_t*, const wchar_t*, const wchar_t*) const { return new HT_Std_Plotter_Capabilities(); }
// The list is the HT_Named_Object_List instantiation that ht_caps_name_list.cpp instantiates
// explicitly, with HT_Caps_Name_List_Object as its element.
HT_Caps_Name_List_Object* HT_Std_Plotter_Class_Factory::HD_Create_Caps_Name_List_Object() const { return new HT_Caps_Name_List_Object(); }
HT_Caps_Name_List* HT_Std_Plotter_Class_Factory::HD_Create_Caps_Name_List() const { return new HT_Caps_Name_List(); }
// As with capabilities, the three texts are ignored, and an HT_Std_Plotter_Configuration comes
// back through the base pointer.
HT_Plotter_Configuration* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Configuration(const wchar_t*, const wchar_t*, const wchar_t*) const { return new HT_Std_Plotter_Configuration(); }
// The third operation that takes the error handler; the handler is moved into an
// HT_Std_Plotter_Definition.
HT_Plotter_Definition* HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler) const { return new HT_Std_Plotter_Definition(std::move(error_handler)); }
// The two shoebox products are distinct types with separate operations; neither operation returns
// the other type.
HT_Shoebox* HT_Std_Plotter_Class_Factory::HD_Create_Shoebox() const { return new HT_Shoebox(); }
HT_CAD_Shoebox* HT_Std_Plotter_Class_Factory::HD_Create_CAD_Shoebox() const { return new HT_CAD_Shoebox(); }
