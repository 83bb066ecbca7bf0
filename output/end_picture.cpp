// The print job at the end of a picture: the page raster goes through the print engine, two
// rows per band, to the plotter output. With several copies to the device, the engine output
// of the first copy is also kept in the copies spool file, chunk by chunk, and sent again for
// every further copy. The spool status window shows the progress. The rows are converted on a
// worker thread a few bands ahead of the engine; the engine, the spool and the window are
// only ever called from the job's own thread.
//
// The spool file has a fixed name in the output folder, so two plots started from one folder
// would write into each other's copies: a job holds the file under an exclusive lock from
// before it empties it until its last copy is out, and a second job waits for it.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "output/engine_errors.h"
#include "output/row_pipeline.h"
#include "output/spool_state.h"
#include "output/spool_status.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_shoebox.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/row_provider.h"
#include "platform/win/windows.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* END_PICTURE_LABEL = L"RASTER_Driver::end_picture";
constexpr const wchar_t* SPOOL_FILE_NAME = L"orvel.cpy";
constexpr const wchar_t* ENGINE_LIBRARY = L"QRNMOD12.DLL";
constexpr std::int32_t CHUNK_TABLE_RESERVE = 10;
constexpr std::int32_t ENGINE_PIXEL_BYTES = 4;
// How often a job waiting for the spool file held by another one looks again.
constexpr DWORD SPOOL_LOCK_RETRY_MS = 100;
// The largest piece read from the spool file, or sent from it, in one call.
constexpr std::int64_t SPOOL_READ_PIECE = 1 << 30;
// Bands converted ahead of the engine.
constexpr std::int32_t BANDS_AHEAD = 16;

// Where the output goes: the host's plot-to-file name, split into its parts.
struct Output_Path {
    std::wstring folder;  // drive and folder, where the copies spool file goes
    bool has_file_name = false;
};

Output_Path output_path_of(HT_Plotter_Definition* definition) {
    Output_Path output;
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition ? definition->get_shoebox() : nullptr;
    HT_Smart_Pointer<HT_CAD_Shoebox> cad_shoebox = shoebox ? shoebox->get_cad_shoebox() : nullptr;
    const wchar_t* name = cad_shoebox ? cad_shoebox->get_plot_to_file_name() : nullptr;
    if (!name || !*name)
        return output;
    wchar_t drive[MAX_PATH], folder[MAX_PATH], file_name[MAX_PATH], extension[MAX_PATH];
    if (_wsplitpath_s(name, drive, MAX_PATH, folder, MAX_PATH, file_name, MAX_PATH, extension, MAX_PATH) != 0) {
        // Parts too long to split still name a file: no copies spool file beside it.
        output.has_file_name = true;
        return output;
    }
    output.folder = std::wstring(drive) + folder;
    output.has_file_name = file_name[0] != L'\0';
    return output;
}

struct Engine_Library {
    HMODULE module = nullptr;
    RASTER_Engine_InitJob init_job = nullptr;
    RASTER_Engine_InitPage init_page = nullptr;
    RASTER_Engine_BandOut band_out = nullptr;
    RASTER_Engine_TerminatePage terminate_page = nullptr;
    RASTER_Engine_DestroyJob destroy_job = nullptr;
};

template <class Entry_Point>
bool find_entry_point(HMODULE module, const char* name, Entry_Point& entry_point) {
    entry_point = reinterpret_cast<Entry_Point>(GetProcAddress(module, name));
    return entry_point != nullptr;
}

// Loads the engine; the failure's detail text when it does not load or lacks an entry point.
std::wstring load_engine(Engine_Library& engine) {
    const std::wstring path = std::wstring(raster_engine_folder) + ENGINE_LIBRARY;
    engine.module = raster_engine_folder[0] ? LoadLibraryW(path.c_str()) : nullptr;  // unknown folder: none
    if (!engine.module)
        return L"QRNMOD12.DLL could not be loaded";
    const char* missing = !find_entry_point(engine.module, "InitJob", engine.init_job)       ? "InitJob"
                          : !find_entry_point(engine.module, "InitPage", engine.init_page)   ? "InitPage"
                          : !find_entry_point(engine.module, "BandOut", engine.band_out)     ? "BandOut"
                          : !find_entry_point(engine.module, "TerminatePage", engine.terminate_page) ? "TerminatePage"
                          : !find_entry_point(engine.module, "DestroyJob", engine.destroy_job) ? "DestroyJob"
                                                                                               : nullptr;
    if (!missing)
        return {};
    return L"QRNMOD12.DLL has no entry point " + std::wstring(missing, missing + std::strlen(missing));
}

std::wstring engine_error_text(std::int32_t code) {
    std::wstring text;
    raster_plotter_engine_error_text(code, text);
    return text;
}

// Counts rows (then chunks) and moves the copies bar each time the count reaches one
// hundredth of all rows of all copies.
class Copies_Progress {
public:
    Copies_Progress(std::int32_t page_rows, std::int32_t copy_count)
        : m_threshold(static_cast<float>(page_rows) * static_cast<float>(copy_count) / 100.0f),
          m_several_copies(copy_count >= 2) {}

    void restart() { m_counter = 0; }
    void count() {
        ++m_counter;
        if (static_cast<float>(m_counter) < m_threshold)
            return;
        m_counter = 0;
        if (m_several_copies)
            raster_spool_status_copies_step();
    }

private:
    float m_threshold;
    bool m_several_copies;
    std::int32_t m_counter = 0;
};

// One end of picture. Whatever it holds is released once, in the same order on every exit.
class Print_Job {
public:
    explicit Print_Job(RASTER_Driver& device) : m_device(device) {}
    ~Print_Job() { release_everything(); }
    Print_Job(const Print_Job&) = delete;
    Print_Job& operator=(const Print_Job&) = delete;

    void run();

private:
    std::int32_t bits_per_pixel() const;
    void open_output();
    bool start_rows();
    bool set_up_spool(const Output_Path& output);
    bool lock_spool_file(HANDLE file);
    void start_engine_job();
    void send_page();
    void send_band(const std::uint8_t* band_rows, std::int32_t first_row, std::int32_t rows);
    void finish_engine_job();
    void replay_copies();
    void replay_copy(std::vector<std::uint8_t>& buffer, bool& aborted);
    bool read_spool(std::vector<std::uint8_t>& buffer, std::int64_t bytes);
    void send_spooled(const std::vector<std::uint8_t>& buffer, std::int64_t bytes);
    void verify_spool_file();

    [[noreturn]] void fail(int string_id, const std::wstring& detail);
    void release_everything();
    void close_spool_file();
    void free_chunk_table();
    void close_output();
    void free_engine();
    void stop_rows();
    void end_status_window();

    RASTER_Driver& m_device;
    Engine_Library m_engine;
    RASTER_Engine_Job_Handle m_job = nullptr;
    // The copies spool file, held (and locked) from its set-up to the end of the job.
    HANDLE m_spool = nullptr;
    std::wstring m_spool_path;
    bool m_output_open = false;
    bool m_status_open = false;
    std::unique_ptr<Imaging::RowProvider> m_rows;
    Imaging::DataBuffer m_row_buffer;
    // Converts the rows of m_rows ahead of the engine, into band buffers of its own; it reads
    // the page while it lives.
    std::unique_ptr<Row_Pipeline> m_pipeline;
    RASTER_Engine_Job_Block m_job_block{};
    RASTER_Engine_Quality_Block m_quality_block{};
    RASTER_Engine_Color_Block m_color_block{};
    RASTER_Engine_Component_Block m_component_block{};
    RASTER_Engine_Page_Block m_page_block{};
};

std::int32_t Print_Job::bits_per_pixel() const {
    switch (m_device.m_color_system) {
    case 0:
        return 8;
    case 2:
        return 1;
    default:
        return 24;
    }
}

void Print_Job::run() {
    if (m_device.is_plot_aborted()) {
        release_everything();
        return;
    }
    // A page that lost a write for want of memory would print with holes and look complete:
    // it fails before anything is sent.
    if (const Imaging::Image* image = m_device.m_raster.image(); image && !image->isValid())
        fail(IDS_ERR_MEMORY_ALLOCATION, L"page raster");
    const Output_Path output = output_path_of(m_device.plotter_definition());
    open_output();
    if (!start_rows())
        return;
    if (!set_up_spool(output))
        return;
    start_engine_job();

    // Each band buffer has room for two converted rows, the second behind the first row the
    // engine takes. A page without engine columns (a printable area whose maximum lies below
    // its minimum) has nothing in front of it: the offset never points before the buffer.
    const std::int64_t line_bytes = std::max<std::int64_t>(std::int64_t{m_device.m_raster_width} * 8 + 8,
                                                           std::int64_t{m_device.m_engine_row_width} * 2 * ENGINE_PIXEL_BYTES);
    const std::size_t second_row_offset =
        static_cast<std::size_t>(std::max(m_device.m_engine_row_width, 0)) * ENGINE_PIXEL_BYTES;
    const Row_Pipeline::Conversion conversion{*m_rows, m_row_buffer, bits_per_pixel(), raster_rgb_grey,
                                              m_device.m_raster_width, m_device.m_raster_height};
    m_pipeline.reset(new (std::nothrow) Row_Pipeline(
        conversion, static_cast<std::size_t>(std::max<std::int64_t>(line_bytes, 8)), second_row_offset, BANDS_AHEAD));
    if (!m_pipeline || !m_pipeline->allocate())
        fail(IDS_ERR_MEMORY_ALLOCATION, L"line buffer");
    raster_spool_status_open(m_device.m_copy_count, m_device.m_raster_height, output.has_file_name);
    m_status_open = true;

    send_page();
    finish_engine_job();
    if (m_device.m_copy_count >= 2)
        replay_copies();
    release_everything();
}

void Print_Job::open_output() {
    if (!m_device.m_plotter_io || !m_device.m_plotter_io->open())
        fail(IDS_ERR_FILE_WRITER_LOAD, L"m_plotter_io");
    m_output_open = true;
}

// A page image without a row provider ends the picture without output.
bool Print_Job::start_rows() {
    Imaging::Image* image = m_device.m_raster.image();
    m_rows = image ? image->createRowProvider() : nullptr;
    if (!m_rows) {
        release_everything();
        return false;
    }
    m_row_buffer.setSize(static_cast<std::int64_t>(image->size().width) * ENGINE_PIXEL_BYTES);
    return true;
}

// False when the plot was aborted while another job held the spool file: nothing is sent.
bool Print_Job::set_up_spool(const Output_Path& output) {
    raster_spool_file = nullptr;
    raster_spool_chunk_sizes = nullptr;
    if (m_device.m_copy_count < 2)
        return true;
    // Copies to a named file are not made: the file holds one page.
    if (output.has_file_name) {
        m_device.m_copy_count = 1;
        return true;
    }
    m_spool_path = output.folder + SPOOL_FILE_NAME;
    // Opened without emptying it: while another job holds it, its bytes are that job's copies.
    HANDLE file = CreateFileW(m_spool_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr)
        fail(IDS_ERR_TEMP_FILE, m_spool_path);
    m_spool = file;
    if (!lock_spool_file(file)) {
        release_everything();
        return false;
    }
    // Emptied once it is this job's (an earlier job's copies may still be in it).
    if (raster_spool_file_size(file) != 0 &&
        (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(file)))
        fail(IDS_ERR_TEMP_FILE, m_spool_path);
    raster_spool_file = file;
    const std::int32_t entries = std::max(m_device.m_raster_height, 0) + CHUNK_TABLE_RESERVE;
    raster_spool_chunk_sizes = new (std::nothrow) std::int64_t[static_cast<std::size_t>(entries)];
    if (!raster_spool_chunk_sizes)
        fail(IDS_ERR_MEMORY_ALLOCATION, L"raster_spool_chunk_sizes");
    raster_spool_chunk_index = 0;
    raster_spool_largest_chunk = 0;
    raster_spool_closed_bytes = 0;
    raster_spool_chunk_sizes[0] = 0;
    return true;
}

// Waits while another job holds the spool file; false when the plot is aborted meanwhile.
bool Print_Job::lock_spool_file(HANDLE file) {
    for (;;) {
        OVERLAPPED whole_file{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole_file))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION)
            fail(IDS_ERR_TEMP_FILE, m_spool_path);
        if (m_device.is_plot_aborted())
            return false;
        Sleep(SPOOL_LOCK_RETRY_MS);
    }
}

void Print_Job::start_engine_job() {
    const std::wstring load_failure = load_engine(m_engine);
    if (!load_failure.empty())
        fail(IDS_ERR_FILE_WRITER_LOAD, load_failure);

    m_device.fill_job_block(m_job_block);
    m_device.fill_quality_block(m_quality_block);
    m_device.fill_color_block(m_color_block);
    m_job_block.quality = &m_quality_block;
    m_job_block.color = &m_color_block;
    m_device.fill_component_block(m_component_block);
    if (raster_palette_grey || raster_rgb_grey || bits_per_pixel() == 1)
        m_job_block.color_process = 0;
    // Settings outside the engine's tables select no mode record; the engine gets no job.
    if (m_device.m_mode_index < 0)
        fail(IDS_ERR_FILE_WRITER_LOAD, L"PaperKindMode or CartrigeOpt outside its table");

    std::int32_t result = m_engine.init_job(&m_job, &m_job_block, &m_component_block);
    if (result != RASTER_ENGINE_OK)
        fail(IDS_ERR_FILE_WRITER_LOAD, engine_error_text(result));
    m_device.fill_page_block(m_page_block);
    result = m_engine.init_page(m_job, &m_page_block);
    if (result != RASTER_ENGINE_OK)
        fail(IDS_ERR_FILE_WRITER_LOAD, engine_error_text(result));
}

// The rows are converted ahead (see Row_Pipeline); the abort test, the progress and every
// engine call stay here, row by row, as if each row were converted only when its turn came.
void Print_Job::send_page() {
    const std::int32_t page_rows = m_device.m_raster_height;
    Copies_Progress copies(page_rows, m_device.m_copy_count);
    raster_spool_close_chunk();  // chunk 0: the output of InitJob and InitPage
    m_pipeline->start();

    std::int32_t rows_sent = 0;
    const std::uint8_t* waiting_band = nullptr;  // the band whose first row waits for its second
    for (std::int32_t row = 0; row < page_rows; ++row) {
        raster_spool_status_row_step();
        copies.count();
        if (m_device.is_plot_aborted()) {
            m_device.m_copy_count = 1;
            return;
        }
        const std::uint8_t* band = m_pipeline->converted_row(row);
        if (!band)
            return;
        if (waiting_band) {
            send_band(band, rows_sent, 2);
            m_pipeline->band_sent();
            rows_sent += 2;
            waiting_band = nullptr;
        } else {
            waiting_band = band;
        }
        raster_spool_close_chunk();
    }
    // A last row alone goes as a one-row band, in a chunk of its own.
    if (waiting_band) {
        send_band(waiting_band, page_rows - 1, 1);
        raster_spool_close_chunk();
    }
}

void Print_Job::send_band(const std::uint8_t* band_rows, std::int32_t first_row, std::int32_t rows) {
    const std::int32_t width = m_device.m_engine_row_width;
    const RASTER_Engine_Rect band{0, 0, width, rows};
    const RASTER_Engine_Band_Buffer pixels{width * ENGINE_PIXEL_BYTES, band_rows};
    const RASTER_Engine_Rect position{0, first_row, width, first_row + rows};
    RASTER_Engine_Band_Status status{};
    const std::int32_t result = m_engine.band_out(m_job, &band, &pixels, 0, &position, &status);
    if (result != RASTER_ENGINE_OK)
        fail(IDS_ERR_FILE_WRITER_LOAD, engine_error_text(result));
}

// The engine's output from here on goes into the last chunk, which stays open.
void Print_Job::finish_engine_job() {
    stop_rows();
    m_engine.terminate_page(m_job);
    m_engine.destroy_job(m_job);
    m_job = nullptr;
    free_engine();
    m_rows.reset();
    raster_spool_file = nullptr;  // the file itself stays held for the copies
}

void Print_Job::replay_copies() {
    if (!raster_spool_chunk_sizes || !m_spool)
        return;
    std::vector<std::uint8_t> buffer;
    if (raster_spool_largest_chunk > 0) {
        try {
            buffer.resize(static_cast<std::size_t>(raster_spool_largest_chunk));
        } catch (const std::exception&) {
            fail(IDS_ERR_MEMORY_ALLOCATION, L"copies buffer");
        }
    }
    verify_spool_file();

    bool aborted = false;
    for (std::int32_t copy = 2; copy <= m_device.m_copy_count && !aborted; ++copy)
        replay_copy(buffer, aborted);
    end_status_window();
    close_spool_file();
}

// A spool file that did not take all of the first copy's output cannot give the others.
void Print_Job::verify_spool_file() {
    if (raster_spool_file_size(m_spool) != raster_spool_counted_bytes())
        fail(IDS_ERR_TEMP_FILE, SPOOL_FILE_NAME);
}

// Only whole copies reach the printer: an abort noticed during a copy lets that copy finish
// from the spool file (its bytes are all there) and stops the copies after it.
void Print_Job::replay_copy(std::vector<std::uint8_t>& buffer, bool& aborted) {
    Copies_Progress copies(m_device.m_raster_height, m_device.m_copy_count);
    if (SetFilePointer(m_spool, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        fail(IDS_ERR_TEMP_FILE, SPOOL_FILE_NAME);
    raster_spool_status_restart_rows(raster_spool_chunk_index);
    for (std::int32_t chunk = 0; chunk <= raster_spool_chunk_index; ++chunk) {
        if (!aborted && m_device.is_plot_aborted())
            aborted = true;
        raster_spool_status_row_step();
        copies.count();
        const std::int64_t bytes = raster_spool_chunk_sizes[chunk];
        if (!read_spool(buffer, bytes))
            fail(IDS_ERR_TEMP_FILE, SPOOL_FILE_NAME);
        if (raster_current_output_driver)
            send_spooled(buffer, bytes);
    }
}

void Print_Job::send_spooled(const std::vector<std::uint8_t>& buffer, std::int64_t bytes) {
    for (std::int64_t done = 0; done < bytes;) {
        const std::int64_t piece = std::min(bytes - done, SPOOL_READ_PIECE);
        m_device.write_to_plotter(buffer.data() + done, static_cast<std::int32_t>(piece));
        done += piece;
    }
}

bool Print_Job::read_spool(std::vector<std::uint8_t>& buffer, std::int64_t bytes) {
    if (bytes <= 0)
        return true;
    if (static_cast<std::uint64_t>(bytes) > buffer.size())
        return false;
    for (std::int64_t done = 0; done < bytes;) {
        const auto piece = static_cast<DWORD>(std::min(bytes - done, SPOOL_READ_PIECE));
        DWORD read = 0;
        if (!ReadFile(m_spool, buffer.data() + done, piece, &read, nullptr) || read != piece)
            return false;
        done += piece;
    }
    return true;
}

void Print_Job::fail(int string_id, const std::wstring& detail) {
    release_everything();
    raster_raise_error(string_id, END_PICTURE_LABEL, detail.c_str(), RASTER_UNIT_RASTER);
}

// Each release does nothing the second time.
void Print_Job::release_everything() {
    stop_rows();
    close_spool_file();
    free_chunk_table();
    m_device.m_progress = nullptr;
    close_output();
    free_engine();
    m_rows.reset();
    m_device.m_raster.release();
    end_status_window();
}

// Closing the file also lets a job waiting for it go on.
void Print_Job::close_spool_file() {
    if (m_spool)
        CloseHandle(m_spool);
    m_spool = nullptr;
    raster_spool_file = nullptr;
}

void Print_Job::free_chunk_table() {
    delete[] raster_spool_chunk_sizes;
    raster_spool_chunk_sizes = nullptr;
}

void Print_Job::close_output() {
    if (m_output_open)
        m_device.m_plotter_io->close();
    m_output_open = false;
}

void Print_Job::free_engine() {
    if (m_engine.module)
        FreeLibrary(m_engine.module);
    m_engine = Engine_Library{};
}

// The worker stops reading the page before anything it reads goes, on every way out.
void Print_Job::stop_rows() {
    m_pipeline.reset();
}

void Print_Job::end_status_window() {
    if (m_status_open)
        raster_spool_status_end();
    m_status_open = false;
}

}  // namespace

void RASTER_Driver::end_picture() {
    Print_Job job(*this);
    job.run();
}
