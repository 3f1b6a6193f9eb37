// The critical speed report: the inputs and results of the critical speed tab with the
// calculation scheme, written as an Office Open XML document (.docx) on landscape A4.
// The document is written whole or not at all; an existing file is replaced only by a
// complete new one. Standard C++ with libzip; no windows.
#pragma once

#include "layout/outcome.h"

#include <string>

namespace cardan::report {

// What the critical speed tab shows, read as the texts of its controls (UTF-8, exactly as
// shown: "2600,0", "8,00"), with the signature line's user name and date and the scheme.
struct CriticalSpeedReport {
    std::string vehicleModel;     // Edit_Model, free text as the engineer typed it
    std::string engineSpeed;      // НЕ_Двиг
    std::string gearRatio;        // НЕ_i_КПП
    std::string outsideDiameter;  // Диам_наруж_вала, two decimals
    std::string insideDiameter;   // Диам_внутр_вала
    std::string length;           // Длина_на_схеме
    std::string outputShaftSpeed; // НЕ_кард_вала
    std::string criticalSpeed;    // НЕ_критич_вала
    std::string percentCaption;   // the caption of StaticText39
    std::string userName;         // the logged-on user, in full
    std::string dateText;         // today in the user's short date format

    // The scheme picture as PNG bytes and its size in pixels; it is placed at that size
    // on a 96 dpi page, as a bitmap pasted into a word processor lands. No bytes: no picture.
    std::string schemePng;
    int schemeWidthPx = 388;
    int schemeHeightPx = 242;
};

// The save dialog's title, its one filter and the proposed file name.
inline constexpr const char* kReportDialogTitle = "Окно сохранения в файл Word";
inline constexpr const char* kReportFileFilter = "*.docx";
inline constexpr const char* kReportProposedFileName =
    "Критической частоты карданной передачи по ГОСТ 1686-2006.docx";

// Writes the report to `path` (UTF-8). The document is built in memory, written beside the
// target under a temporary name and renamed over it, so the target is either the complete
// new document or what it was before. Fails with a Russian message naming the file.
Outcome writeCriticalSpeedReport(const CriticalSpeedReport& report, const std::string& path);

// The name of the user the program runs as, in full (UTF-8); "" when the system has none.
std::string operatingSystemUserName();

// Today's date in the user's short date format (the system locale), for the signature line.
std::string todayShortDate();

} // namespace cardan::report
