// The main scene as the windows leave it after a whole layout: the installed models of the
// axle, fork-flanges and shaft halves written by the model generator into a temporary
// program directory, a gearbox and an inductor written as the catalogue would hand them
// over, all loaded through the 3D view and placed by the layout core.
#pragma once

#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "mesh/stl.h"
#include "models/catalogue_models.h"
#include "models/installed_models.h"
#include "view3d/scene_view.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace cardan::fixtures {

class MainScene {
  public:
    explicit MainScene(QWidget* viewParent = nullptr, Layout layoutToPlace = offsetLayout())
        : layout(std::move(layoutToPlace)), view(scene, camera, viewParent) {
        for (const models::ModelFile& file : models::installedModelFiles())
            write(file.relativePath, file.bytes());
        const int flange = 150;
        write("Temp/GMP.stl",
              mesh::toBinaryStl(models::manualGearbox(layout.powerUnit.NE_LL, flange), "gearbox"));
        write("Temp/Induk.stl",
              mesh::toBinaryStl(
                  models::inductor(layout.powerUnit.NE_LL, layout.powerUnit.NE_induk, flange),
                  "inductor"));

        require(scene.loadMesh(ObjectId::GMP, programDir / "Temp/GMP.stl"));
        require(scene.loadMesh(ObjectId::Induk, programDir / "Temp/Induk.stl"));
        placePowerUnit(layout, scene);
        layout.axle.ComboBox_most = "test axle";
        layout.axle.ComboBox_most_selected = true;
        require(applyAxle(layout, scene, programDir));
        const Outcome shaft = runShaftCalculation(layout, scene, programDir);
        if (!shaft.isDone())
            throw std::runtime_error(shaft.message);
    }

    Layout layout;
    Scene scene;
    Camera camera;
    view3d::SceneView view;

  private:
    static void require(const Outcome& outcome) {
        if (!outcome.isDone())
            throw std::runtime_error(outcome.message);
    }
    void write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = programDir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    QTemporaryDir temporary_;
    std::filesystem::path programDir{temporary_.path().toStdString()};
};

} // namespace cardan::fixtures
