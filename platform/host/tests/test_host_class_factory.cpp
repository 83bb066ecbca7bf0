/*
 * Checks a plotter class factory through a table that pairs each creation call with the exact
 * class its product must have. The fixture owns one factory and one error handler, and every table
 * row is a lambda bound to those two members, so the table is only usable while the fixture lives.
 * One test runs each row normally and checks the product's most derived class. Another runs each
 * row with allocation failure armed and expects null. Two more check that products given the error
 * handler hold a counted reference to that very handler, and that the texts passed to capabilities
 * creation change neither the product's class nor its media capabilities.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/tests/host_balance.h"

namespace {
// Upcasts whatever pointer a creation call returns to HT_Object*, so every lambda fits the one
// std::function signature. This compiles only when T derives from HT_Object, and a null product
// stays null through the conversion, which the allocator-failure test relies on.
template <class T>
HT_Object* as_object(T* product) {
    return product;
}

// One table row: the label streamed into any failed expectation, the call that makes a product,
// and the class that product must be exactly.
struct Factory_Operation {
    const char* name;
    std::function<HT_Object*()> create;
    // typeid yields an object of static storage duration, so holding it by reference stays valid
    // for the row's whole life.
    const std::type_info& product;
};
}  // namespace

class Host_Class_Factory_Test : public Host_Balance {
protected:
    // Every creation operation, in the factory's slot order, with the class of its product.
    std::vector<Factory_Operation> operations() {
        // Each lambda captures by reference, which here means it reaches factory and handler
        // through this, so the returned rows must not be called once the fixture is destroyed.
        // Three calls take the handler and two take the name, model and family texts; the rest
        // take no arguments.
        return {
        {"HD_Create_Caps_Loader", [&] { return as_object(factory.HD_Create_Caps_Loader(handler)); }, typeid(PM_DRC_Caps_Loader)},
        {"HD_Create_Long_Custom_Data", [&] { return as_object(factory.HD_Create_Long_Custom_Data()); }, typeid(HT_Std_Long_Custom_Data)},
        {"HD_Create_Double_Custom_Data", [&] { return as_object(factory.HD_Create_Double_Custom_Data()); }, typeid(HT_Std_Double_Custom_Data)},
        {"HD_Create_Boolean_Custom_Data", [&] { return as_object(factory.HD_Create_Boolean_Custom_Data()); }, typeid(HT_Std_Boolean_Custom_Data)},
        {"HD_Create_String_Custom_Data", [&] { return as_object(factory.HD_Create_String_Custom_Data()); }, typeid(HT_Std_String_Custom_Data)},
        {"HD_Create_Raw_Custom_Data", [&] { return as_object(factory.HD_Create_Raw_Custom_Data()); }, typeid(HT_Std_Raw_Custom_Data)},
        {"HD_Create_Custom_Capability_Value", [&] { return as_object(factory.HD_Create_Custom_Capability_Value()); }, typeid(HT_Custom_Capability_Value)},
        {"HD_Create_Custom_Capability_Value_List", [&] { return as_object(factory.HD_Create_Custom_Capability_Value_List()); }, typeid(HT_Custom_Capability_Value_List)},
        {"HD_Create_Custom_Capability", [&] { return as_object(factory.HD_Create_Custom_Capability()); }, typeid(HT_Custom_Capability)},
        {"HD_Create_Custom_Capability_List", [&] { return as_object(factory.HD_Create_Custom_Capability_List()); }, typeid(HT_Custom_Capability_List)},
        {"HD_Create_Custom_Capabilities", [&] { return as_object(factory.HD_Create_Custom_Capabilities()); }, typeid(HT_Custom_Capabilities)},
        {"HD_Create_Custom_Config_Item", [&] { return as_object(factory.HD_Create_Custom_Config_Item()); }, typeid(HT_Custom_Config_Item)},
        {"HD_Create_Custom_Config_Item_List", [&] { return as_object(factory.HD_Create_Custom_Config_Item_List()); }, typeid(HT_Custom_Config_Item_List)},
        {"HD_Create_Custom_Configurations", [&] { return as_object(factory.HD_Create_Custom_Configurations()); }, typeid(HT_Custom_Configurations)},
        {"HD_Create_Custom_Validator", [&] { return as_object(factory.HD_Create_Custom_Validator()); }, typeid(HT_Custom_Validator)},
        {"HD_Create_InitTerm_Capabilities", [&] { return as_object(factory.HD_Create_InitTerm_Capabilities()); }, typeid(HT_InitTerm_Capabilities)},
        {"HD_Create_InitTerm_Configuration", [&] { return as_object(factory.HD_Create_InitTerm_Configuration()); }, typeid(HT_InitTerm_Configuration)},
        {"HD_Create_InitTerm_Validator", [&] { return as_object(factory.HD_Create_InitTerm_Validator()); }, typeid(HT_InitTerm_Validator)},
        {"HD_Create_Baud_Rate", [&] { return as_object(factory.HD_Create_Baud_Rate()); }, typeid(HT_Baud_Rate)},
        {"HD_Create_Baud_Rate_List", [&] { return as_object(factory.HD_Create_Baud_Rate_List()); }, typeid(HT_Baud_Rate_List)},
        {"HD_Create_Parity_List", [&] { return as_object(factory.HD_Create_Parity_List()); }, typeid(HT_Parity_List)},
        {"HD_Create_Handshake_List", [&] { return as_object(factory.HD_Create_Handshake_List()); }, typeid(HT_Handshake_List)},
        {"HD_Create_Protocol", [&] { return as_object(factory.HD_Create_Protocol()); }, typeid(HT_Protocol)},
        {"HD_Create_Protocol_List", [&] { return as_object(factory.HD_Create_Protocol_List()); }, typeid(HT_Protocol_List)},
        {"HD_Create_IO_Method", [&] { return as_object(factory.HD_Create_IO_Method()); }, typeid(HT_IO_Method)},
        {"HD_Create_IO_Method_List", [&] { return as_object(factory.HD_Create_IO_Method_List()); }, typeid(HT_IO_Method_List)},
        {"HD_Create_IO_Port", [&] { return as_object(factory.HD_Create_IO_Port()); }, typeid(HT_IO_Port)},
        {"HD_Create_IO_Port_List", [&] { return as_object(factory.HD_Create_IO_Port_List()); }, typeid(HT_IO_Port_List)},
        {"HD_Create_Plotter_IO_Configuration", [&] { return as_object(factory.HD_Create_Plotter_IO_Configuration()); }, typeid(HT_Plotter_IO_Configuration)},
        {"HD_Create_Plotter_IO_Capabilities", [&] { return as_object(factory.HD_Create_Plotter_IO_Capabilities()); }, typeid(HT_Plotter_IO_Capabilities)},
        {"HD_Create_Plotter_IO_Validator", [&] { return as_object(factory.HD_Create_Plotter_IO_Validator()); }, typeid(HT_Plotter_IO_Validator)},
        {"HD_Create_Plotter_IO", [&] { return as_object(factory.HD_Create_Plotter_IO(handler)); }, typeid(HT_Plotter_IO)},
        {"HD_Create_Linetype_Capabilities", [&] { return as_object(factory.HD_Create_Linetype_Capabilities()); }, typeid(HT_Linetype_Capabilities)},
        {"HD_Create_Media_Capabilities", [&] { return as_object(factory.HD_Create_Media_Capabilities()); }, typeid(HT_Media_Capabilities)},
        {"HD_Create_Media_Configuration", [&] { return as_object(factory.HD_Create_Media_Configuration()); }, typeid(HT_Media_Configuration)},
        {"HD_Create_Media_Description", [&] { return as_object(factory.HD_Create_Media_Description()); }, typeid(HT_Media_Description)},
        {"HD_Create_Media_Description_List", [&] { return as_object(factory.HD_Create_Media_Description_List()); }, typeid(HT_Media_Description_List)},
        {"HD_Create_Media_Destination", [&] { return as_object(factory.HD_Create_Media_Destination()); }, typeid(HT_Media_Destination)},
        {"HD_Create_Media_Collating", [&] { return as_object(factory.HD_Create_Media_Collating()); }, typeid(HT_Media_Collating)},
        {"HD_Create_Media_Stapling", [&] { return as_object(factory.HD_Create_Media_Stapling()); }, typeid(HT_Media_Stapling)},
        {"HD_Create_Media_Cutting", [&] { return as_object(factory.HD_Create_Media_Cutting()); }, typeid(HT_Media_Cutting)},
        {"HD_Create_Media_Folding", [&] { return as_object(factory.HD_Create_Media_Folding()); }, typeid(HT_Media_Folding)},
        {"HD_Create_Media_Settings", [&] { return as_object(factory.HD_Create_Media_Settings()); }, typeid(HT_Media_Settings)},
        {"HD_Create_Media_Collating_List", [&] { return as_object(factory.HD_Create_Media_Collating_List()); }, typeid(HT_Media_Collating_List)},
        {"HD_Create_Media_Stapling_List", [&] { return as_object(factory.HD_Create_Media_Stapling_List()); }, typeid(HT_Media_Stapling_List)},
        {"HD_Create_Media_Cutting_List", [&] { return as_object(factory.HD_Create_Media_Cutting_List()); }, typeid(HT_Media_Cutting_List)},
        {"HD_Create_Media_Folding_List", [&] { return as_object(factory.HD_Create_Media_Folding_List()); }, typeid(HT_Media_Folding_List)},
        {"HD_Create_Media_Destination_List", [&] { return as_object(factory.HD_Create_Media_Destination_List()); }, typeid(HT_Media_Destination_List)},
        {"HD_Create_Media_Size", [&] { return as_object(factory.HD_Create_Media_Size()); }, typeid(HT_Media_Size)},
        {"HD_Create_Media_Size_List", [&] { return as_object(factory.HD_Create_Media_Size_List()); }, typeid(HT_Media_Size_List)},
        {"HD_Create_Media_Size_In_Source", [&] { return as_object(factory.HD_Create_Media_Size_In_Source()); }, typeid(HT_Media_Size_In_Source)},
        {"HD_Create_Media_Size_Name_List", [&] { return as_object(factory.HD_Create_Media_Size_Name_List()); }, typeid(HT_Media_Size_Name_List)},
        {"HD_Create_Media_Source", [&] { return as_object(factory.HD_Create_Media_Source()); }, typeid(HT_Media_Source)},
        {"HD_Create_Media_Source_Entry", [&] { return as_object(factory.HD_Create_Media_Source_Entry()); }, typeid(HT_Media_Source_Entry)},
        {"HD_Create_Media_Source_Entry_List", [&] { return as_object(factory.HD_Create_Media_Source_Entry_List()); }, typeid(HT_Media_Source_Entry_List)},
        {"HD_Create_Media_Source_List", [&] { return as_object(factory.HD_Create_Media_Source_List()); }, typeid(HT_Media_Source_List)},
        {"HD_Create_Media_Validator", [&] { return as_object(factory.HD_Create_Media_Validator()); }, typeid(HT_Media_Validator)},
        {"HD_Create_Media_Type", [&] { return as_object(factory.HD_Create_Media_Type()); }, typeid(HT_Media_Type)},
        {"HD_Create_Media_Type_List", [&] { return as_object(factory.HD_Create_Media_Type_List()); }, typeid(HT_Media_Type_List)},
        {"HD_Create_Model", [&] { return as_object(factory.HD_Create_Model()); }, typeid(HT_Model)},
        {"HD_Create_Model_List", [&] { return as_object(factory.HD_Create_Model_List()); }, typeid(HT_Model_List)},
        {"HD_Create_Family", [&] { return as_object(factory.HD_Create_Family()); }, typeid(HT_Family)},
        {"HD_Create_Family_List", [&] { return as_object(factory.HD_Create_Family_List()); }, typeid(HT_Family_List)},
        {"HD_Create_Meta_Capabilities", [&] { return as_object(factory.HD_Create_Meta_Capabilities()); }, typeid(HT_Meta_Capabilities)},
        {"HD_Create_Pen_Capabilities", [&] { return as_object(factory.HD_Create_Pen_Capabilities()); }, typeid(HT_Pen_Capabilities)},
        {"HD_Create_Pen_Configuration", [&] { return as_object(factory.HD_Create_Pen_Configuration()); }, typeid(HT_Pen_Configuration)},
        {"HD_Create_Pen", [&] { return as_object(factory.HD_Create_Pen()); }, typeid(HT_Pen)},
        {"HD_Create_Pen_List", [&] { return as_object(factory.HD_Create_Pen_List()); }, typeid(HT_Pen_List)},
        {"HD_Create_Pen_Validator", [&] { return as_object(factory.HD_Create_Pen_Validator()); }, typeid(HT_Pen_Validator)},
        {"HD_Create_Raster_Capabilities", [&] { return as_object(factory.HD_Create_Raster_Capabilities()); }, typeid(HT_Raster_Capabilities)},
        {"HD_Create_Mem_Area", [&] { return as_object(factory.HD_Create_Mem_Area()); }, typeid(HT_Mem_Area)},
        {"HD_Create_Mem_Area_List", [&] { return as_object(factory.HD_Create_Mem_Area_List()); }, typeid(HT_Mem_Area_List)},
        {"HD_Create_Dither_Matrix", [&] { return as_object(factory.HD_Create_Dither_Matrix()); }, typeid(HT_Dither_Matrix)},
        {"HD_Create_Dither_Matrix_List", [&] { return as_object(factory.HD_Create_Dither_Matrix_List()); }, typeid(HT_Dither_Matrix_List)},
        {"HD_Create_Dithering_Method", [&] { return as_object(factory.HD_Create_Dithering_Method()); }, typeid(HT_Dithering_Method)},
        {"HD_Create_Dithering_List", [&] { return as_object(factory.HD_Create_Dithering_List()); }, typeid(HT_Dithering_List)},
        {"HD_Create_Resolution", [&] { return as_object(factory.HD_Create_Resolution()); }, typeid(HT_Resolution)},
        {"HD_Create_Resolution_List", [&] { return as_object(factory.HD_Create_Resolution_List()); }, typeid(HT_Resolution_List)},
        {"HD_Create_ResColorMem", [&] { return as_object(factory.HD_Create_ResColorMem()); }, typeid(HT_ResColorMem)},
        {"HD_Create_ResColorMem_List", [&] { return as_object(factory.HD_Create_ResColorMem_List()); }, typeid(HT_ResColorMem_List)},
        {"HD_Create_ResColorMem_Settings", [&] { return as_object(factory.HD_Create_ResColorMem_Settings()); }, typeid(HT_ResColorMem_Settings)},
        {"HD_Create_ResColorMem_Capabilities", [&] { return as_object(factory.HD_Create_ResColorMem_Capabilities()); }, typeid(HT_ResColorMem_Capabilities)},
        {"HD_Create_ResColorMem_Configuration", [&] { return as_object(factory.HD_Create_ResColorMem_Configuration()); }, typeid(HT_ResColorMem_Configuration)},
        {"HD_Create_ResColorMem_Validator", [&] { return as_object(factory.HD_Create_ResColorMem_Validator()); }, typeid(HT_ResColorMem_Validator)},
        {"HD_Create_Plotter_Validator", [&] { return as_object(factory.HD_Create_Plotter_Validator()); }, typeid(HT_Plotter_Validator)},
        {"HD_Create_Plotter_Capabilities", [&] { return as_object(factory.HD_Create_Plotter_Capabilities(L"name", L"model", L"family")); }, typeid(HT_Std_Plotter_Capabilities)},
        {"HD_Create_Caps_Name_List_Object", [&] { return as_object(factory.HD_Create_Caps_Name_List_Object()); }, typeid(HT_Caps_Name_List_Object)},
        {"HD_Create_Caps_Name_List", [&] { return as_object(factory.HD_Create_Caps_Name_List()); }, typeid(HT_Caps_Name_List)},
        {"HD_Create_Plotter_Configuration", [&] { return as_object(factory.HD_Create_Plotter_Configuration(L"name", L"model", L"family")); }, typeid(HT_Std_Plotter_Configuration)},
        {"HD_Create_Plotter_Definition", [&] { return as_object(factory.HD_Create_Plotter_Definition(handler)); }, typeid(HT_Std_Plotter_Definition)},
        {"HD_Create_Shoebox", [&] { return as_object(factory.HD_Create_Shoebox()); }, typeid(HT_Shoebox)},
        {"HD_Create_CAD_Shoebox", [&] { return as_object(factory.HD_Create_CAD_Shoebox()); }, typeid(HT_CAD_Shoebox)},
        };
    }

    // gtest builds a fresh fixture for each test, so each test gets its own factory and handler
    // and no product state carries over between tests.
    HT_Std_Plotter_Class_Factory factory;
    // The handler passed to the three creation calls that take one; the reference test compares
    // the products' handlers against this pointer.
    HT_Smart_Pointer<HT_Error_Handler> handler{new HT_Error_Handler};
};

// Runs every row with nothing interfering and requires a non-null product of exactly the listed
// class.
TEST_F(Host_Class_Factory_Test, EveryOperationMakesItsRealProduct) {
    // Built once into a local vector, so the loop and the size check work on the same rows.
    const std::vector<Factory_Operation> table = operations();
    // Pins the row count at 92, so a row dropped or added without updating this figure is
    // reported. It is EXPECT rather than ASSERT, so the per-row checks still run when the count is
    // off.
    EXPECT_EQ(table.size(), 92u);
    for (const Factory_Operation& operation : table) {
        HT_Object* product = operation.create();
        // ASSERT ends the whole test at the first null product, so later rows go unchecked; the
        // streamed name identifies the failing row.
        ASSERT_NE(product, nullptr) << operation.name;
        // For a polymorphic HT_Object, typeid on the dereferenced pointer gives the most derived
        // class. A product whose class is a subclass or base of the expected one therefore fails,
        // just as an unrelated class would.
        EXPECT_EQ(typeid(*product), operation.product) << operation.name;
        // Each product is released through its HT_Object pointer before the next row runs, so
        // products never pile up across rows.
        delete product;
    }
}

// Uses the same rows, but each creation must turn an allocation failure into a null return instead
// of a product.
TEST_F(Host_Class_Factory_Test, EveryOperationAnswersNullWhenTheAllocatorFails) {
    // The range-for evaluates operations() once, before any arming, so building the vector and its
    // lambdas never runs under the armed failure.
    for (const Factory_Operation& operation : operations()) {
        // Armed just before the single create call and disarmed right after it, so only that call
        // runs under the failure. gtest's own reporting on the following lines then allocates
        // normally.
        ht_test::arm_allocation_failure(1);
        HT_Object* product = operation.create();
        ht_test::disarm_allocation_failure();
        // A null return is the only accepted answer. An exception thrown out of create would be
        // caught by gtest and reported as a failure, not counted as null.
        EXPECT_EQ(product, nullptr) << operation.name;
        // delete on a null pointer does nothing, and when a row wrongly returns an object this
        // still frees it.
        delete product;
    }
}

// The definition and the caps loader must share the fixture's handler and hold one counted
// reference each for exactly as long as they live.
TEST_F(Host_Class_Factory_Test, ProductsTakingTheErrorHandlerKeepIt) {
    // The count is taken as a baseline rather than assumed, so the checks below depend only on the
    // difference the two products make.
    const long references = SPMP()->reference_count(handler.get());
    HT_Plotter_Definition* definition = factory.HD_Create_Plotter_Definition(handler);
    HT_Caps_Loader* loader = factory.HD_Create_Caps_Loader(handler);
    // If either creation returned null, ASSERT ends the test here, before any dereference.
    ASSERT_TRUE(definition && loader);
    // Pointer equality shows the product keeps this exact handler instance, not a new or copied
    // one.
    EXPECT_EQ(definition->get_error_handler().get(), handler.get());
    EXPECT_EQ(loader->get_error_handler().get(), handler.get());
    // With a baseline of n, each product must add exactly one reference, giving n + 2. A product
    // that took two references, or none, would break the figure.
    EXPECT_EQ(SPMP()->reference_count(handler.get()), references + 2);
    delete definition;
    delete loader;
    // Deleting both must bring the count back to n, so each product gives up the reference it took
    // when it is destroyed.
    EXPECT_EQ(SPMP()->reference_count(handler.get()), references);
}

// A product made with the texts a, b and c and one made with three empty texts must be the same
// class, and both start without media capabilities.
TEST_F(Host_Class_Factory_Test, ContainersIgnoreTheirTexts) {
    HT_Plotter_Capabilities* named = factory.HD_Create_Plotter_Capabilities(L"a", L"b", L"c");
    HT_Plotter_Capabilities* unnamed = factory.HD_Create_Plotter_Capabilities(L"", L"", L"");
    ASSERT_TRUE(named && unnamed);
    // Compares the two products' most derived classes, so the texts, empty or not, cannot select a
    // different class.
    EXPECT_EQ(typeid(*named), typeid(*unnamed));
    // Nothing sets media capabilities before this check, so a falsy answer on both products shows
    // that neither creation attaches them, whatever texts it was given.
    EXPECT_FALSE(named->get_media_capabilities());
    EXPECT_FALSE(unnamed->get_media_capabilities());
    delete named;
    delete unnamed;
}
