// The catalogue as the program holds it: the one connection to Data/DB_Cal_KardVal.db under
// the program directory and the eight datasets over it, opened together on connecting.
// Also the installation's steps: creating an empty catalogue and changing its password.
#pragma once

#include "catalogue/database.h"
#include "catalogue/dataset.h"
#include "catalogue/schema.h"
#include "catalogue/status.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace cardan::catalogue {

class Catalogue {
  public:
    explicit Catalogue(std::filesystem::path programDir);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    const std::filesystem::path& programDir() const { return programDir_; }
    std::filesystem::path databaseFile() const;

    // Reads the password setting, opens the connection and then the eight datasets in the
    // connect order (Query_Koordin first). Steps already done are no-ops, so after a
    // failure the main window may simply run it again. The message names what failed; the
    // main window shows connectFailedMessage() in its box. A password change cut off
    // before its end is settled first (settleInterruptedPasswordChange), and what was done
    // about it becomes the notice.
    Status connect();
    bool isConnected() const;

    // What connecting did that the engineer must hear of once (an interrupted password
    // change finished or undone); "" when nothing. Taking it empties it.
    std::string takeNotice();

    Database& database() { return database_; }
    Dataset& dataset(DatasetId id) { return *datasets_[static_cast<int>(id)]; }
    Dataset& operator[](DatasetId id) { return dataset(id); }

  private:
    std::filesystem::path programDir_;
    Database database_;
    std::array<std::unique_ptr<Dataset>, kDatasetCount> datasets_;
    std::string notice_;
};

// Creates Data/DB_Cal_KardVal.db with the eight empty tables, encrypted with the password of
// Data/database.ini (plain when there is none). An existing file is never overwritten; a
// failure removes the half-made file.
Status createCatalogue(const std::filesystem::path& programDir);

// Re-encrypts the catalogue with `newPassword` (empty: plain) and records it in
// Data/database.ini; refused while another program has the catalogue open or changes its
// password. The new file is made beside the old one as Data/DB_Cal_KardVal.db.new and
// checked, then the new password is recorded, then the new file takes the old one's place in
// one rename. An interruption before the password is recorded leaves the old file with the
// old setting (and perhaps a copy, whole or not); one after it leaves the new setting, the
// old file and the whole copy. settleInterruptedPasswordChange sorts out either. A change
// first settles an interrupted one.
Status changePassword(const std::filesystem::path& programDir, const std::string& newPassword);

// How an interrupted password change was settled.
enum class PasswordChangeEnd {
    NothingLeft, // no copy beside the catalogue
    Finished,    // the copy opened with the recorded password and took the catalogue's place
    Undone,      // the catalogue opened with the recorded password; the copy was removed
};

// Settles what a password change cut off before its end left: whichever of the catalogue
// and the copy opens with the recorded password stays the catalogue, and the other goes.
// When neither opens with it, both stay and the message says what to do; while another
// program is changing the password, nothing is touched. `notice` tells the engineer what
// was done ("" when nothing was left).
Status settleInterruptedPasswordChange(const std::filesystem::path& programDir,
                                       PasswordChangeEnd& end, std::string& notice);

} // namespace cardan::catalogue
