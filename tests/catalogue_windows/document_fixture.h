// A layout document of its own for the catalogue windows under test: a layout, a main scene
// (without a 3D view loading a model only records its file; with one, the view reads it),
// a catalogue in a temporary program directory, and counters of what the document told the
// main window: the layout shown again, the coordinate set's reaction, and the shaft runs.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/dataset.h"
#include "document/layout_document.h"
#include "layout/records.h"
#include "layout/scene.h"
#include "layout/view.h"
#include "temp_dir.h"
#include "view3d/scene_view.h"

#include <QTest>
#include <memory>
#include <string>

namespace cardan::fixtures {

class DocumentBench {
  public:
    DocumentBench() {
        if (!catalogue::createCatalogue(dir.path()).ok() || !store.connect().ok())
            qFatal("cannot make the test catalogue");
        // The layout shown again with its 3D view, as after an apply or a run; a move in
        // the coordinate catalogue only refills the main window's attachment fields.
        QObject::connect(&document, &LayoutDocument::changed, [this](LayoutDocument::Changes what) {
            if (what & LayoutDocument::Change::Scene)
                ++showLayoutCalls;
            else
                ++coordinateReactions;
        });
        QObject::connect(&document, &LayoutDocument::shaftRun, [this] { ++shaftRuns; });
    }

    catalogue::Dataset& operator[](catalogue::DatasetId id) { return store[id]; }

    // The main 3D view over the scene: from now on models are read as the program reads them.
    view3d::SceneView& withMainView() {
        if (!view)
            view = std::make_unique<view3d::SceneView>(scene, camera);
        return *view;
    }

    // A row from field/value pairs, posted.
    void addRow(catalogue::DatasetId id,
                std::vector<std::pair<std::string, catalogue::Value>> values) {
        catalogue::Dataset& dataset = store[id];
        bool ok = dataset.append().ok();
        for (auto& [field, value] : values) {
            if (auto* text = std::get_if<std::string>(&value))
                ok = ok && dataset.writeText(field, *text).ok();
            else if (auto* number = std::get_if<double>(&value))
                ok = ok && dataset.writeNumber(field, *number).ok();
            else if (auto* bytes = std::get_if<catalogue::Bytes>(&value))
                ok = ok && dataset.storeModel(field, *bytes).ok();
        }
        if (!(ok && dataset.post().ok()))
            qFatal("cannot add a test row");
    }

    TempDir dir;
    LayoutDocument document{dir.path()};
    Layout& layout = document.layout();
    Scene& scene = document.scene();
    catalogue::Catalogue& store = document.catalogue();
    int showLayoutCalls = 0, shaftRuns = 0, coordinateReactions = 0;
    Camera camera;
    std::unique_ptr<view3d::SceneView> view;
};

inline catalogue::Bytes bytesOf(const std::string& text) {
    return catalogue::Bytes(text.begin(), text.end());
}

} // namespace cardan::fixtures
