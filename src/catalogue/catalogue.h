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
    // main window shows connectFailedMessage() in its box.
    Status connect();
    bool isConnected() const;

    Database& database() { return database_; }
    Dataset& dataset(DatasetId id) { return *datasets_[static_cast<int>(id)]; }
    Dataset& operator[](DatasetId id) { return dataset(id); }

  private:
    std::filesystem::path programDir_;
    Database database_;
    std::array<std::unique_ptr<Dataset>, kDatasetCount> datasets_;
};

// Creates Data/DB_Cal_KardVal.db with the eight empty tables, encrypted with the password of
// Data/database.ini (plain when there is none). An existing file is never overwritten; a
// failure removes the half-made file.
Status createCatalogue(const std::filesystem::path& programDir);

// Re-encrypts the catalogue with `newPassword` (empty: plain) and records it in
// Data/database.ini; refused while another program has the catalogue open. The new file is
// made beside the old one as Data/DB_Cal_KardVal.db.new and checked, then the new password
// is recorded, then the new file takes the old one's place in one rename. An interruption
// before the password is recorded leaves the old file with the old setting; one after it
// leaves the new setting, the old file and the whole copy, which finishPasswordChange puts
// in place. A change first finishes an interrupted one.
Status changePassword(const std::filesystem::path& programDir, const std::string& newPassword);

// Finishes a password change that was cut off between recording the new password and the
// rename: when the catalogue does not open with the recorded password and the copy does,
// the copy takes its place (`finished` tells it). Without a copy there is nothing to do. A
// copy that is not such a leftover stays where it is, and the message says what to do.
Status finishPasswordChange(const std::filesystem::path& programDir, bool& finished);

} // namespace cardan::catalogue
