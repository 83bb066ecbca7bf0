/*
 * Tests HT_Error, HT_Severe_Error and their base HT_Exception together with HT_Error_Handler. An
 * error keeps its label, source unit and context labels by pointer, converts the label into a
 * narrow code page 1252 string for ansi_label and what, and stores a detail cut to 259 characters.
 * Severity depends on the dynamic type, contexts stop at 32, copies own their narrow label, and
 * set_error_info starts the error over. The handler counts reports and formats the last one into a
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_exception.h"
#include "platform/host/tests/host_balance.h"

namespace {
// An arbitrary non-null module handle, compared only by value.
HMODULE fake_module() { return reinterpret_cast<HMODULE>(0x1234); }
// Passed to each error and compared by address, since errors keep this text by pointer.
constexpr const wchar_t* unit = L"$Workfile: rasterpldef $ $Revision: 24 $";
}  // namespace

class Host_Exception_Test : public Host_Balance {};

TEST_F(Host_Exception_Test, ConstructorFillsEveryFieldAndKeepsStaticTextsByPointer) {
    const wchar_t* label = L"HT_RASTER_Plotter_Definition::initMetaCaps";
    HT_Error error(fake_module(), 103, label, L"DRC File", unit);
    EXPECT_EQ(error.module(), fake_module());
    EXPECT_EQ(error.id(), 103);
    EXPECT_EQ(error.label(), label);  // not copied
    EXPECT_STREQ(error.ansi_label(), "HT_RASTER_Plotter_Definition::initMetaCaps");
    EXPECT_STREQ(error.detail(), L"DRC File");
    EXPECT_EQ(error.source_unit(), unit);
    EXPECT_EQ(error.context_count(), 0);
    // what() answers the same narrow label text.
    EXPECT_STREQ(error.what(), "HT_RASTER_Plotter_Definition::initMetaCaps");
}

TEST_F(Host_Exception_Test, AnsiLabelUsesCodePage1252AndNullLabelHasNone) {
    // Code page 1252 holds the euro sign at 0x80, the low double quote at 0x84 and Y with
    // diaeresis at 0x9F; A with macron is not in it.
    HT_Error accented(nullptr, 100, L"caf\u00e9 \u20ac \u201e\u0178 \u0100", nullptr, unit);
    // A character outside code page 1252 becomes a question mark.
    EXPECT_STREQ(accented.ansi_label(), "caf\xe9 \x80 \x84\x9f ?");
    HT_Error unnamed(nullptr, 100, nullptr, nullptr, unit);
    // A null label gives a null narrow label, an empty detail and a fixed what() text.
    EXPECT_EQ(unnamed.ansi_label(), nullptr);
    EXPECT_STREQ(unnamed.detail(), L"");
    EXPECT_STREQ(unnamed.what(), "host exception");
}

TEST_F(Host_Exception_Test, DetailIsCutTo259Characters) {
    struct Case {
        std::size_t length;
        std::size_t stored;
    };
    // Lengths 258 and 259 are kept whole; 260 and 300 lose everything from the 260th character on,
    // the trailing ! marker included.
    for (const Case c : {Case{258, 258}, Case{259, 259}, Case{260, 259}, Case{300, 259}}) {
        std::wstring detail(c.length, L'x');
        detail.back() = L'!';
        HT_Error error(nullptr, 100, L"label", detail.c_str(), unit);
        EXPECT_EQ(std::wstring(error.detail()), detail.substr(0, c.stored)) << c.length;
    }
}

TEST_F(Host_Exception_Test, SeverityIsTwoForErrorsAndFourForSevereErrors) {
    HT_Error error(nullptr, 100, L"a", nullptr, unit);
    HT_Severe_Error severe(nullptr, 102, L"b", nullptr, unit);
    const HT_Exception& as_error = error;
    const HT_Exception& as_severe = severe;
    // Both are read through base references, so the severity follows the dynamic type: 2 for an
    // error, 4 for a severe one.
    EXPECT_EQ(as_error.severity(), 2);
    EXPECT_EQ(as_severe.severity(), 4);
    // A plain HT_Exception also reports 2.
    EXPECT_EQ(HT_Exception(nullptr, 100, L"c", nullptr, unit).severity(), 2);
}

TEST_F(Host_Exception_Test, ThirtyThirdContextIsDropped) {
    HT_Error error(nullptr, 100, L"label", nullptr, unit);
    // Static strings keep their buffers alive, since push_context stores the pointer and
    // context(i) is compared by address.
    static const std::wstring labels[33] = {
        L"c0", L"c1", L"c2", L"c3", L"c4", L"c5", L"c6", L"c7", L"c8", L"c9", L"c10",
        L"c11", L"c12", L"c13", L"c14", L"c15", L"c16", L"c17", L"c18", L"c19", L"c20", L"c21",
        L"c22", L"c23", L"c24", L"c25", L"c26", L"c27", L"c28", L"c29", L"c30", L"c31", L"c32"};
    for (const std::wstring& label : labels)
        error.push_context(label.c_str());
    // Only the first 32 are kept; index 32 and -1 both answer null.
    EXPECT_EQ(error.context_count(), 32);
    EXPECT_EQ(error.context(0), labels[0].c_str());
    EXPECT_EQ(error.context(31), labels[31].c_str());
    EXPECT_EQ(error.context(32), nullptr);
    EXPECT_EQ(error.context(-1), nullptr);
}

TEST_F(Host_Exception_Test, CatchPushRethrowKeepsTheSameObjectAndItsFields) {
    const wchar_t* context = L"HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities";
    try {
        try {
            throw HT_Error(fake_module(), 100, L"HT_Std_Plotter_Capabilities::set_media_capabilities", L"clone", unit);
        } catch (HT_Exception& caught) {
            caught.push_context(context);
            // A bare throw rethrows the caught object itself, so the context pushed through the
            // base reference is still there when caught as HT_Error.
            throw;
        }
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), 100);
        EXPECT_STREQ(error.ansi_label(), "HT_Std_Plotter_Capabilities::set_media_capabilities");
        ASSERT_EQ(error.context_count(), 1);
        EXPECT_EQ(error.context(0), context);
    }
}

TEST_F(Host_Exception_Test, CopiesOwnTheirAnsiLabel) {
    auto* original = new HT_Severe_Error(nullptr, 102, L"RASTER_Driver::begin_picture", L"detail", unit);
    ASSERT_NE(original, nullptr);
    original->push_context(L"ctx");
    // The copy takes over the detail, the context count and the severity along with its own narrow
    // label.
    HT_Severe_Error copy(*original);
    delete original;  // the copy's label must survive (ASan catches a shared buffer)
    EXPECT_STREQ(copy.ansi_label(), "RASTER_Driver::begin_picture");
    EXPECT_STREQ(copy.detail(), L"detail");
    EXPECT_EQ(copy.context_count(), 1);
    EXPECT_EQ(copy.severity(), 4);
}

TEST_F(Host_Exception_Test, SetErrorInfoReplacesLabelAndRestartsContexts) {
    HT_Error error(nullptr, 100, L"first", L"one", unit);
    error.push_context(L"ctx");
    // Every field is replaced and the context count goes back to 0.
    error.set_error_info(fake_module(), 101, L"second", L"two", unit);
    EXPECT_EQ(error.id(), 101);
    EXPECT_STREQ(error.ansi_label(), "second");
    EXPECT_STREQ(error.detail(), L"two");
    EXPECT_EQ(error.context_count(), 0);
}

TEST_F(Host_Exception_Test, ErrorHandlerRecordsAFormattedMessage) {
    auto* handler = new HT_Error_Handler;
    HT_Smart_Pointer<HT_Error_Handler> held(handler);
    HT_Error error(nullptr, 103, L"HT_RASTER_Plotter_Definition::initMetaCaps", L"DRC File", unit);
    error.push_context(L"outer");
    handler->report(error);
    EXPECT_EQ(handler->report_count(), 1u);
    // The message joins id, severity, label, detail, the source unit in parentheses and the
    // context after "in".
    EXPECT_STREQ(handler->last_message().text(),
                 L"error 103 [severity 2]: HT_RASTER_Plotter_Definition::initMetaCaps: DRC File "
                 L"($Workfile: rasterpldef $ $Revision: 24 $) in outer");
}
