#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

// The progress object of a running plot. The device polls it for the user's abort request
// and signals failures to it.
class HT_API HT_Plot_Progress : public HT_Object {
public:
    static constexpr std::int32_t QUERY_ABORT = 0;
    static constexpr std::int32_t SIGNAL_WRITE_FAILED = 2;

    HT_Plot_Progress();
    ~HT_Plot_Progress() override;
    HT_Plot_Progress(const HT_Plot_Progress&) = delete;
    HT_Plot_Progress& operator=(const HT_Plot_Progress&) = delete;

    // QUERY_ABORT answers non-zero once the user asked to abort; every other code answers 0.
    virtual std::int32_t query(std::int32_t code);
    // SIGNAL_WRITE_FAILED marks a failed write; every signal is counted and remembered.
    virtual void signal(std::int32_t code);

    // The host's side (the host program and tests).
    void request_abort();  // from any thread
    bool abort_requested() const { return m_abort_requested; }
    bool write_failure_signalled() const { return m_write_failed; }
    std::int32_t signal_count() const { return m_signal_count; }
    // The code of the last signal; -1 before the first.
    std::int32_t last_signal() const { return m_last_signal; }

private:
    std::atomic<bool> m_abort_requested{false};  // the host may ask from another thread
    bool m_write_failed = false;
    std::int32_t m_signal_count = 0;
    std::int32_t m_last_signal = -1;
};

// The plot that is running: it owns the plot's progress object.
class HT_API HT_Plot : public HT_Object {
public:
    HT_Plot();
    ~HT_Plot() override;
    HT_Plot(const HT_Plot&) = delete;
    HT_Plot& operator=(const HT_Plot&) = delete;

    // The plot's progress object; it lives as long as the plot.
    HT_Plot_Progress* get_progress() { return &m_progress; }

private:
    HT_Plot_Progress m_progress;
};

// The CAD side of a shoebox: texts the CAD host and the driver exchange. The folder text is
// the folder the driver names for its files; the plot-to-file name is null when the plot
// does not go to a file.
class HT_API HT_CAD_Shoebox : public HT_Object {
public:
    HT_CAD_Shoebox() = default;
    HT_CAD_Shoebox(const HT_CAD_Shoebox&) = default;
    ~HT_CAD_Shoebox() override;
    HT_CAD_Shoebox* clone() const;

    const wchar_t* get_folder() const { return m_folder.text(); }
    void set_folder(const wchar_t* folder) { m_folder.copy(folder); }
    // Null when the plot does not go to a file.
    const wchar_t* get_plot_to_file_name() const { return m_plots_to_file ? m_plot_to_file_name.text() : nullptr; }
    // Null: the plot does not go to a file.
    void set_plot_to_file_name(const wchar_t* path) {
        m_plots_to_file = path != nullptr;
        m_plot_to_file_name.copy(path);
    }

private:
    HT_String m_folder;
    HT_String m_plot_to_file_name;
    bool m_plots_to_file = false;
};

// The shoebox of a plotter definition: its CAD shoebox and the running plot. A copy has its
// own CAD shoebox but shares the plot (and so its progress object) with the original, so a
// device reaching the progress through its copy sees the host's abort request.
class HT_API HT_Shoebox : public HT_Object {
public:
    HT_Shoebox() = default;
    HT_Shoebox(const HT_Shoebox& other);  // deep for the CAD shoebox, may throw HT_Error
    ~HT_Shoebox() override;
    HT_Shoebox* clone() const;

    // Null until set.
    HT_Smart_Pointer<HT_CAD_Shoebox> get_cad_shoebox() const { return m_cad_shoebox; }
    // Keeps its own copy; null clears. Throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when the
    // copy cannot be made, keeping the previous one.
    void set_cad_shoebox(const HT_CAD_Shoebox* cad_shoebox);
    // The running plot; null when none is running.
    HT_Smart_Pointer<HT_Plot> get_plot() const { return m_plot; }
    void set_plot(HT_Smart_Pointer<HT_Plot> plot) { m_plot = std::move(plot); }

private:
    HT_Smart_Pointer<HT_CAD_Shoebox> m_cad_shoebox;
    HT_Smart_Pointer<HT_Plot> m_plot;
};
