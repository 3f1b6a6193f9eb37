// A layout document for the search window under test: a layout, a main scene, a catalogue of
// shafts in a temporary program directory, and a count of the main window's redraws.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/dataset.h"
#include "document/layout_document.h"
#include "layout/records.h"
#include "layout/scene.h"
#include "temp_dir.h"

#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

namespace cardan::fixtures {

struct Shaft {
    std::string nomer;
    double lmin = 0, lmax = 0;
    std::string flangeIn, flangeOut, joint;
    double torque = 0;
    std::string applicability = "ЛиАЗ";
};

class SearchBench {
  public:
    SearchBench() {
        if (!catalogue::createCatalogue(dir.path()).ok() || !store.connect().ok())
            qFatal("cannot make the test catalogue");
        QObject::connect(&document, &LayoutDocument::changed, [this] { ++showLayoutCalls; });
    }

    catalogue::Dataset& kard() { return store[catalogue::DatasetId::Query_Kard]; }

    // Rows are added to the file and Query_Kard is read anew, as after a connect.
    void addShafts(const std::vector<Shaft>& shafts) {
        catalogue::Dataset& d = kard();
        for (const Shaft& s : shafts) {
            bool ok = d.append().ok() && d.writeText("Nomer", s.nomer).ok() &&
                      d.writeNumber("Lmin", s.lmin).ok() && d.writeNumber("Lmax", s.lmax).ok() &&
                      d.writeText("L_vilki", "120/130").ok() &&
                      d.writeText("Primeniaemost", s.applicability).ok() &&
                      d.writeText("Flanec_vxod", s.flangeIn).ok() &&
                      d.writeText("Flanec_vyxod", s.flangeOut).ok() &&
                      d.writeText("Massa", "42,5").ok() && d.writeText("Sharnir", s.joint).ok() &&
                      d.writeText("Proizvoditel", "БелКард").ok() &&
                      d.writeNumber("Mmax", s.torque).ok() && d.post().ok();
            if (!ok)
                qFatal("cannot add a test shaft");
        }
        if (!d.reopen(
                  std::string(catalogue::datasetDef(catalogue::DatasetId::Query_Kard).statement))
                 .ok())
            qFatal("cannot read the test shafts");
    }

    // The designations of the dataset's rows in their order.
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        catalogue::Dataset& d = kard();
        const int column = d.fieldIndex("Nomer");
        for (int row = 0; row < d.recordCount(); ++row)
            names.push_back(d.text(row, column));
        return names;
    }

    TempDir dir;
    LayoutDocument document{dir.path()};
    Layout& layout = document.layout();
    catalogue::Catalogue& store = document.catalogue();
    int showLayoutCalls = 0;
};

} // namespace cardan::fixtures
