// A workspace of its own for the catalogue windows under test: a layout, a main scene
// (without a 3D view loading a model only records its file; with one, the view reads it),
// a catalogue in a temporary program directory, and counters of the main-window actions
// the windows start.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/dataset.h"
#include "layout/records.h"
#include "layout/scene.h"
#include "layout/view.h"
#include "temp_dir.h"
#include "view3d/scene_view.h"
#include "widgets/workspace.h"

#include <QTest>
#include <memory>
#include <string>

namespace cardan::fixtures {

class WorkspaceBench {
  public:
    WorkspaceBench() {
        if (!catalogue::createCatalogue(dir.path()).ok() || !store.connect().ok())
            qFatal("cannot make the test catalogue");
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
    Layout layout;
    Scene scene;
    catalogue::Catalogue store{dir.path()};
    int showLayoutCalls = 0, shaftRuns = 0, coordinateReactions = 0;
    Workspace workspace{layout,
                        scene,
                        store,
                        dir.path(),
                        [this] { ++showLayoutCalls; },
                        [this] {
                            ++shaftRuns;
                            return true;
                        },
                        [this] { ++coordinateReactions; },
                        {},
                        {},
                        {}};
    Camera camera;
    std::unique_ptr<view3d::SceneView> view;
};

inline catalogue::Bytes bytesOf(const std::string& text) {
    return catalogue::Bytes(text.begin(), text.end());
}

} // namespace cardan::fixtures
