// The main 3D view: draws the layout scene's objects with VTK inside a Qt widget, reads
// the model files the scene loads, and turns pointer movement and the wheel into the
// layout's navigation (the scene root turns and moves, the camera only changes its
// distance). The view draws the scene as it stands and computes no layout geometry.
#pragma once

#include "layout/scene.h"
#include "layout/view.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cardan::view3d {

class SceneView : public QWidget, public MeshLoader {
    Q_OBJECT
  public:
    // The scene and camera belong to the main window and must outlive the view. The view
    // is the scene's mesh loader for as long as it lives.
    SceneView(Scene& scene, Camera& camera, QWidget* parent = nullptr);
    ~SceneView() override;

    // The OpenGL format the view renders with; call once before the QApplication exists.
    static void setDefaultSurfaceFormat();

    // Reads the file now (".stl" or ".wrl", either letter case). A file that cannot be read
    // fails with a Russian message naming it, and the mesh keeps the model it had.
    Outcome loadMesh(ObjectId object, const std::filesystem::path& file) override;
    void clearMesh(ObjectId object) override;

    // Faces of the model loaded into a mesh object; 0 while it is empty.
    std::size_t meshFaceCount(ObjectId object) const;
    // Faces the view draws for the object now: while the pointer turns a heavy scene, those
    // of its model's stand-in.
    std::size_t drawnFaceCount(ObjectId object) const;

    // While the pointer turns, pans or zooms a scene of more faces than this, each big
    // model is drawn as its simplified stand-in, and whole again as soon as the pointer
    // stops (see view_settings.h). The animation with the pointer at rest, and pictures
    // drawn off screen, show whole models.
    void setStandInThreshold(std::size_t faces);

    // Redraws with the scene and camera as they stand (after a calculation, a view
    // command or an animation step). Cheap: only matrices change.
    void refresh();

    // Zoom for a wheel turn anywhere in the main window (one notch is 120; away from the
    // user zooms out), then redraw.
    void wheel(int delta);

    // The picture the view shows now, at its size (drawn off screen while it is hidden).
    QImage renderToImage();
    // The same scene rendered off screen at a fixed size, independent of the window: `size`
    // logical pixels of `pixelRatio` device pixels each (a print sharper than the screen).
    QImage renderToImage(const QSize& size, double pixelRatio = 1);

    // The OpenGL surface is made the first time the view is shown: a program starts
    // without OpenGL, and its windows draw as plain widgets until then.
    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createSurface();
    void pointerMoved();
    void pointerStopped();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cardan::view3d
