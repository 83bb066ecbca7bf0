/*
 * Keeps the state of a running plot and its shoebox. The progress object records the host's abort
 * request and the device's signals, and a plot owns one progress object. A shoebox copy gets its
 * own CAD shoebox but shares the plot.
 */
#include "platform/host/ht_shoebox.h"

#include "platform/host/ht_component_copy.h"

HT_Plot_Progress::HT_Plot_Progress() = default;
HT_Plot_Progress::~HT_Plot_Progress() = default;

std::int32_t HT_Plot_Progress::query(std::int32_t code) {
    return code == QUERY_ABORT && m_abort_requested ? 1 : 0;
}

void HT_Plot_Progress::request_abort() { m_abort_requested = true; }

void HT_Plot_Progress::signal(std::int32_t code) {
    ++m_signal_count;
    m_last_signal = code;
    if (code == SIGNAL_WRITE_FAILED)
        m_write_failed = true;
}

HT_Plot::HT_Plot() = default;
HT_Plot::~HT_Plot() = default;

HT_CAD_Shoebox::~HT_CAD_Shoebox() = default;
HT_CAD_Shoebox* HT_CAD_Shoebox::clone() const { return ht_copy_of(*this); }

HT_Shoebox::HT_Shoebox(const HT_Shoebox& other)
    : HT_Object(),
      m_cad_shoebox(ht_own_copy(other.m_cad_shoebox.get(), L"HT_Shoebox::HT_Shoebox")),
      m_plot(other.m_plot) {}

HT_Shoebox::~HT_Shoebox() = default;
HT_Shoebox* HT_Shoebox::clone() const { return ht_copy_of(*this); }

void HT_Shoebox::set_cad_shoebox(const HT_CAD_Shoebox* cad_shoebox) {
    // The copy is made before the assignment, so if it throws, the previous CAD shoebox stays.
    m_cad_shoebox = ht_own_copy(cad_shoebox, L"HT_Shoebox::set_cad_shoebox");
}
