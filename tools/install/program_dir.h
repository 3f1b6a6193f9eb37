// The installation step: fills in what is missing in the program directory (its folders,
// the model files, the scheme pictures, the size lists of the search window, the password
// setting and the sample catalogue)
// and never replaces what is there: the engineer's catalogue, password setting and list
// files are the most valuable data the program holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cardan::install {

// The folders the program expects under its directory.
const std::vector<std::string>& programFolders();

struct PrepareReport {
    bool ok = true;
    std::vector<std::string> created;  // relative paths of the files made now
    std::vector<std::string> warnings; // in Russian: what was left alone and why
    std::string error;                 // in Russian, when !ok
};

// Every new file is written in full beside its place and then linked in under its name,
// which fails rather than replace a file that appeared meanwhile; so an interrupted run
// leaves either no file or a whole one. A second run with everything present writes
// nothing. The scheme pictures need a QGuiApplication (the offscreen platform will do).
// With a shipped data folder (the installed package's copy of the models, pictures and
// size lists), a missing file is copied from there when it is there, so an office can ship
// models of its own; what is not shipped is made as without one.
PrepareReport prepareProgramDir(const std::filesystem::path& programDir,
                                const std::filesystem::path& shippedData = {});

// Whether a scheme picture must be drawn (missing in the program directory and not
// shipped), so that the caller knows it must start a QGuiApplication before preparing.
bool needsPictures(const std::filesystem::path& programDir,
                   const std::filesystem::path& shippedData = {});

// A new database password: 24 letters and digits from the system's random source.
std::string randomPassword();

} // namespace cardan::install
