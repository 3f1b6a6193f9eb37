// The layout document: the one layout, the main scene and the catalogue of a running
// program, and every action the windows start on them. Windows call the document and
// listen to its signals; they never call each other. Each action returns its Outcome and
// then says once what it changed, so every open window shows the layout again once.
#pragma once

#include "catalogue/catalogue.h"
#include "layout/kinematics.h"
#include "layout/outcome.h"
#include "layout/records.h"
#include "layout/scene.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace cardan {

// The selectors' texts of the power-unit window; a text that names no catalogue row counts
// as nothing chosen.
struct PowerUnitChoice {
    std::string powerUnit; // ComboBox_KPP
    std::string adapter;   // ComboBox_PerehSAE
    std::string inductor;  // ComboBox_Induk
};

// The rows the power-unit window's selectors name that the layout's records do not hold.
struct PowerUnitRows {
    std::string adapter;  // ComboBox_PerehSAE
    std::string inductor; // ComboBox_Induk
};

// An opened layout file: the outcome of reading it (Stopped with the reason when it could
// not be read, and then nothing changed), and what could not be shown of it.
struct LayoutOpening {
    Outcome outcome;
    // A record the catalogue lacks (its model not shown) or a model that failed to load,
    // one line each.
    std::vector<std::string> notices;
};

class LayoutDocument : public QObject {
    Q_OBJECT
  public:
    // What an action changed; the windows show again what they show of it.
    enum class Change : unsigned {
        Inputs = 1 << 0,        // the main window's inputs (Ishod_dannye)
        Results = 1 << 1,       // a shaft run's results and the fork-flange positions
        Scene = 1 << 2,         // models loaded or moved: the 3D view draws again
        WorkingValues = 1 << 3, // the windows' working values replaced whole (a layout opened)
        Notes = 1 << 4,         // the notes replaced (a layout opened)
        Kinematics = 1 << 5,    // the kinematics window's offset or speed studied
    };
    Q_DECLARE_FLAGS(Changes, Change)

    // The program directory is read once, by the start-up.
    explicit LayoutDocument(std::filesystem::path programDir, QObject* parent = nullptr);
    ~LayoutDocument() override;

    const std::filesystem::path& programDir() const { return programDir_; }
    // The windows bind their fields to the layout's records: a typed value lands here.
    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }
    // The main scene; its mesh loader is the main 3D view.
    Scene& scene() { return scene_; }
    // ADOConnection1 with the datasets Query_Koordin ... Query_Kard.
    catalogue::Catalogue& catalogue() { return catalogue_; }

    // " Применить" of the power-unit window: the chosen models written out from the
    // catalogue into the main scene, then the placement and the copies into the main
    // window's inputs. Stopped (nothing changed) without inserted coordinates; Failed when a
    // model could not be written out or loaded (the scene shows what loaded before it).
    [[nodiscard]] Outcome applyPowerUnit(const PowerUnitChoice& choice);
    // " Применить" of the axle window: its models placed when an axle of the list is chosen,
    // then the copies to the main window in every case. Failed when a model did not load.
    [[nodiscard]] Outcome applyAxle();
    // The one shaft run of the program, whichever window starts it. A validation stop
    // changes nothing; past validation the results change even when a model then fails.
    // `shaftRun` tells every run's outcome.
    [[nodiscard]] Outcome runShaft();
    // Query_Koordin's reaction: the main window's attachment fields from the current set.
    void chooseCoordinateSet();
    // The catalogue shaft the search window transferred, with the main window's text of it.
    void transferShaft(const std::string& editKardan, const TransferredShaft& shaft);

    // The power-unit window's adapter and inductor selectors as they read now, kept for the
    // layout file; an opened file sets them (WorkingValues).
    const PowerUnitRows& powerUnitRows() const { return powerUnitRows_; }
    void setPowerUnitRows(PowerUnitRows rows) { powerUnitRows_ = std::move(rows); }
    // The notes of the main window (Memo_Primech), kept for the layout file.
    const std::string& notes() const { return notes_; }
    void setNotes(std::string notes) { notes_ = std::move(notes); }
    // The fork offset and shaft speed the kinematics window studies, kept for the layout
    // file. Setting them is Stopped (nothing changed) for a speed or offset that cannot be
    // studied; otherwise tells Kinematics when they changed. An opened file sets them.
    const KinematicsStudy& kinematicsStudy() const { return kinematicsStudy_; }
    [[nodiscard]] Outcome setKinematicsStudy(const KinematicsStudy& study);

    // The layout file. Saving writes the whole layout through a temporary file renamed over
    // the old one; Failed with the reason leaves the old file whole. Opening fills every
    // window (WorkingValues, Notes, Kinematics), places the units as the apply buttons do and runs
    // the shaft; a unit, adapter, inductor or axle the catalogue lacks is told and its old model
    // dropped. A file that cannot be read is Stopped with the reason and changes nothing.
    [[nodiscard]] Outcome saveLayout(const QString& file);
    [[nodiscard]] LayoutOpening openLayout(const QString& file);
    // The file last saved or opened ("" before either), and whether the layout has changed
    // since then (or since the start, before either).
    const QString& layoutFile() const { return layoutFile_; }
    bool changedSinceSaved() const;
    // What is there now counts as saved in `file` (the start, a first connect).
    void markSaved(const QString& file);

  signals:
    // Once per action, after the action: what it changed.
    void changed(cardan::LayoutDocument::Changes what);
    // After every shaft run, stopped or not, once the windows show its results.
    void shaftRun(const cardan::Outcome& outcome);
    // The file of the layout changed (saved under a new name, opened).
    void layoutFileChanged();

  private:
    // The actions without their signals, so that opening a file tells its changes once.
    Outcome placePowerUnit(const PowerUnitChoice& choice);
    Outcome placeAxle();
    std::string currentLayoutText() const;

    std::filesystem::path programDir_;
    Layout layout_;
    Scene scene_;
    catalogue::Catalogue catalogue_;
    PowerUnitRows powerUnitRows_;
    std::string notes_;
    KinematicsStudy kinematicsStudy_;
    QString layoutFile_;
    std::string savedLayoutText_; // the layout as last saved or opened, as its file reads
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LayoutDocument::Changes)

} // namespace cardan
