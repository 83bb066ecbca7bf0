#pragma once

// The openings of the driver's Custom Properties dialog in one run of `plothost configure`:
// the dialog is opened through the driver's CustomConfigure, and opened again on the same
// plotter definition each time the script asks for it after it closed, as a user of the host
// opens Custom Properties again in the same program. What each opening ended with is kept
// for the report.

#include <optional>
#include <string>
#include <vector>

#include "host/driver_files.h"
#include "platform/host/host_interface.h"
#include "platform/win/gdi.h"
#include "platform/win/user_actions.h"

// A dialog as it stood when it closed: the report of its controls and its picture, each when
// asked for.
struct Closed_Dialog {
    std::string report;
    win::Bitmap_Pixels picture;
};

// One opening of the Custom Properties dialog: how it ended, the dialogs that closed in it in
// their order (a Paper Config dialog, then the Custom Properties dialog), and what the driver
// did with files meanwhile.
struct Opening {
    bool accepted = false;
    std::vector<Closed_Dialog> closed;
    Opening_Files files;
};

// The openings of one run, in order: a script may open the dialog again after it closed, as
// a user of the host opens Custom Properties again in the same program.
struct Dialog_Run {
    std::vector<Opening> openings;
    bool actions_left_over = false;  // the script went on after the last opening closed

    bool accepted() const { return !openings.empty() && openings.back().accepted; }
    // The working definitions file of the first opening that went for one.
    std::optional<std::string> working_file() const
    {
        for (const Opening& opening : openings)
            if (opening.files.working_file)
                return opening.files.working_file;
        return std::nullopt;
    }
    // The files the driver wrote in all openings, each once, in the order they were last written.
    std::vector<std::string> files_written() const;
    // Every dialog that closed, in the order they closed.
    std::vector<const Closed_Dialog*> closed() const
    {
        std::vector<const Closed_Dialog*> all;
        for (const Opening& opening : openings)
            for (const Closed_Dialog& dialog : opening.closed)
                all.push_back(&dialog);
        return all;
    }
};

// What is kept of each dialog as it closes: the report of its controls, its picture.
struct Dialog_Captures {
    bool reports = false;
    bool pictures = false;
};

// Runs the openings with the script's actions (the user-action source is reset first), the
// program's main window their parent, keeping of each dialog as it closes what `captures` asks.
// An action left when no opening follows is the run's failure (win::script_failure). Throws
// what CustomConfigure throws.
Dialog_Run run_dialogs(HT_Plotter_Definition& definition, const std::vector<win::User_Action>& actions,
                       Dialog_Captures captures);
