// A temporary program directory made the current directory, as the program expects at
// start, with a catalogue made through the catalogue library on request.
#pragma once

#include "catalogue/catalogue.h"
#include "dialog_recorder.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

namespace cardan::fixtures {

class ProgramDir {
  public:
    ProgramDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ProgramDir() { QDir::setCurrent(previous_); }

    std::filesystem::path path() const { return dir_.path().toStdString(); }
    QString qPath() const { return dir_.path(); }

    struct CoordinateSet {
        std::string name;
        double x, y, z, alV, alG;
    };

    // The catalogue file with its eight tables and these coordinate sets, in this order.
    bool createCatalogue(const std::vector<CoordinateSet>& sets) const {
        if (!catalogue::createCatalogue(path()).ok())
            return false;
        catalogue::Catalogue store(path());
        if (!store.connect().ok())
            return false;
        catalogue::Dataset& coordinates = store[catalogue::DatasetId::Query_Koordin];
        for (const CoordinateSet& set : sets) {
            const bool written = coordinates.append().ok() &&
                                 coordinates.writeText("Obozn_koordin", set.name).ok() &&
                                 coordinates.writeNumber("X", set.x).ok() &&
                                 coordinates.writeNumber("Y", set.y).ok() &&
                                 coordinates.writeNumber("Z", set.z).ok() &&
                                 coordinates.writeNumber("al_v", set.alV).ok() &&
                                 coordinates.writeNumber("al_g", set.alG).ok() &&
                                 coordinates.post().ok();
            if (!written)
                return false;
        }
        return true;
    }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace cardan::fixtures
