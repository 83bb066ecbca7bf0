#pragma once

#include <atomic>
#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_option_table.h"
#include "platform/host/ht_renderer_options.h"

class HT_Document_Info;
class HT_Renderer_Data;

// The host's renderer action numbers that devices install callbacks for.
enum HT_Action_Number : int32_t {
    ACTION_DRAW_DCI_POLYTRIANGLE = 13,
    ACTION_DRAW_DCI_DOT = 87,
    ACTION_DRAW_DCI_IMAGE_FLOAT = 89,
    ACTION_DRAW_DCI_IMAGE = 91,
    ACTION_DRAW_RGB32_IMAGE = 97,
    ACTION_DRAW_INDEX8_IMAGE = 101,
    ACTION_DRAW_BITONAL_IMAGE = 105,
    ACTION_CLEAR_DRAWING_BUFFER = 114,
};

// Action numbers run from 0 to HT_ACTION_COUNT - 1.
inline constexpr int32_t HT_ACTION_COUNT = 128;

// Every action has a signature of its own; the table keeps the function type-erased and
// the renderer casts it back to the action's signature before calling it.
using HT_Action_Function = void (*)();

// One renderer action: the object the callback is called for, the callback, a data word
// handed to it, and whether the action is enabled. A disabled action is not called.
// An enabled action without a function is drawn by the host's own standard code.
struct HT_API HT_Action {
    HT_Renderer_Data* object = nullptr;
    HT_Action_Function function = nullptr;
    intptr_t data = 0;
    int32_t enabled = 0;
};

// An intrusively counted host object. The count starts at 0; the release that brings it
// back to 0 deletes the object.
class HT_API HT_Counted : public HT_Object {
public:
    HT_Counted();
    ~HT_Counted() override;
    HT_Counted(const HT_Counted&) = delete;
    HT_Counted& operator=(const HT_Counted&) = delete;

    long add_reference();
    // Drops one reference and answers the count left; deletes the object at 0. A release
    // without a reference does nothing and answers 0.
    long release_reference();
    long reference_count() const;

private:
    std::atomic<long> m_references{0};
};

// The renderer side of a host device: its renderer options, option table, action table
// and the host's establish, picture and update steps. Virtual operations are declared in
// the host's slot order; the "_all" steps are the host's entries, which reach the device's
// overrides.
class HT_API HT_Renderer_Data : public HT_Counted {
public:
    HT_Renderer_Data();
    ~HT_Renderer_Data() override;

    virtual int32_t default_query();
    // The device renderer options (what the device offers).
    virtual HT_Renderer_Options& renderer_options();
    // The renderer options in effect for the current picture (the working options).
    virtual HT_Renderer_Options& current_renderer_options();

protected:
    // Lets the working options follow this device's own renderer options.
    virtual void optimize_current_options();

public:
    // The working options take the given renderer data's renderer options.
    virtual void optimize_current_renderer_options(HT_Renderer_Data& data);
    virtual HT_Option_Table& option_table();
    // The device's part of the establish step; answers 0 when established.
    virtual int establish_configuration();
    // The host's establish step: answers what establish_configuration answers.
    virtual int establish_all();
    virtual void begin_picture(HT_Document_Info* info);
    // The host's begin-of-picture step.
    virtual void begin_picture_all(HT_Document_Info* info);
    virtual void end_picture();
    // The host's end-of-picture step.
    virtual void end_picture_all();
    virtual void update(const HT_Int_Rectangle& area);
    // The host's update step.
    virtual void update_all(const HT_Int_Rectangle& area);
    virtual void host_notification();

    // Action table. set_standard_actions(true) lets the host draw every action with its
    // standard code (enabled, no function); false disables every action.
    void set_standard_actions(bool standard);
    // Installs a callback for an action with this renderer data as its object; a null
    // function stores the record disabled (enabled 0). False for an action number outside the table.
    bool set_action(int32_t action, HT_Action_Function function, intptr_t data = 0);
    // Same for a callback of any action signature.
    template <class Result, class... Arguments>
    bool set_action(int32_t action, Result (*function)(Arguments...), intptr_t data = 0) {
        return set_action(action, reinterpret_cast<HT_Action_Function>(function), data);
    }
    // The record of an action; a disabled empty record for a number outside the table.
    HT_Action action(int32_t action) const;
    // The renderer options in effect for the current picture, as the host's renderer reads
    // them whatever a device answers from current_renderer_options().
    const HT_Renderer_Options& working_renderer_options() const { return m_working_renderer_options; }

protected:
    HT_Renderer_Options m_device_renderer_options;
    HT_Renderer_Options m_working_renderer_options;
    HT_Option_Table m_option_table;
    HT_Action m_actions[HT_ACTION_COUNT];
};
