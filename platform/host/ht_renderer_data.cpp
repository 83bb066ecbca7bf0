/*
 * Implements the intrusive reference count and the renderer defaults. HT_Renderer_Data keeps the
 * device options, the working options, the option table and a 128-entry action table, and the
 * constructor enables standard drawing for every action. Each host "_all" step only calls its
 * virtual device step, so a device override is reached through the host entry. The remaining
 * defaults do nothing or answer 0.
 */
#include "platform/host/ht_renderer_data.h"

namespace {
// Valid action numbers are 0 through HT_ACTION_COUNT - 1, i.e. 0..127; this check guards both
// writes and reads of m_actions.
bool is_action_number(int32_t action) { return action >= 0 && action < HT_ACTION_COUNT; }
}  // namespace

HT_Counted::HT_Counted() = default;
HT_Counted::~HT_Counted() = default;

long HT_Counted::add_reference() { return ++m_references; }

// On failure, compare_exchange_weak reloads left with the current count and the loop retries; it
// ends without changing anything once another thread has brought the count to 0. Example: at a
// count of 1, the exchange 1 to 0 succeeds, the object is deleted, and 0 is returned from the
// local value, since no member may be touched after the delete.
long HT_Counted::release_reference() {
    long left = m_references.load();
    while (left > 0) {
        if (m_references.compare_exchange_weak(left, left - 1)) {
            if (left == 1)
                delete this;
            return left - 1;
        }
    }
    return 0;
}

long HT_Counted::reference_count() const { return m_references; }

HT_Renderer_Data::HT_Renderer_Data() { set_standard_actions(true); }

HT_Renderer_Data::~HT_Renderer_Data() = default;

int32_t HT_Renderer_Data::default_query() { return 0; }

HT_Renderer_Options& HT_Renderer_Data::renderer_options() { return m_device_renderer_options; }

HT_Renderer_Options& HT_Renderer_Data::current_renderer_options() { return m_working_renderer_options; }

void HT_Renderer_Data::optimize_current_options() { optimize_current_renderer_options(*this); }

void HT_Renderer_Data::optimize_current_renderer_options(HT_Renderer_Data& data) {
    HT_Renderer_Options& offered = data.renderer_options();
    // Skips assigning the working options to themselves, which happens when an overridden
    // renderer_options() answers the working options.
    if (&offered != &m_working_renderer_options)
        m_working_renderer_options = offered;
}

HT_Option_Table& HT_Renderer_Data::option_table() { return m_option_table; }

int HT_Renderer_Data::establish_configuration() { return 0; }

int HT_Renderer_Data::establish_all() { return establish_configuration(); }

void HT_Renderer_Data::begin_picture(HT_Document_Info*) {}

void HT_Renderer_Data::begin_picture_all(HT_Document_Info* info) { begin_picture(info); }

void HT_Renderer_Data::end_picture() {}

void HT_Renderer_Data::end_picture_all() { end_picture(); }

void HT_Renderer_Data::update(const HT_Int_Rectangle&) {}

void HT_Renderer_Data::update_all(const HT_Int_Rectangle& area) { update(area); }

void HT_Renderer_Data::host_notification() {}

void HT_Renderer_Data::set_standard_actions(bool standard) {
    // Standard actions keep this object as the record's object but no function, so the host draws
    // each one with its standard code; false clears the object and disables the record.
    for (HT_Action& record : m_actions)
        record = HT_Action{standard ? this : nullptr, nullptr, 0, standard ? 1 : 0};
}

bool HT_Renderer_Data::set_action(int32_t action, HT_Action_Function function, intptr_t data) {
    if (!is_action_number(action))
        return false;
    // The object is always this renderer data, even when a null function stores the record
    // disabled.
    m_actions[action] = HT_Action{this, function, data, function ? 1 : 0};
    return true;
}

HT_Action HT_Renderer_Data::action(int32_t action) const {
    // An out-of-range number answers a value-initialised record: null object, null function, data
    // 0 and disabled.
    return is_action_number(action) ? m_actions[action] : HT_Action{};
}
