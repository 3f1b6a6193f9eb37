// The turning preview of the power-unit window: its own small scene, independent of the
// main one. One group, DummyCube_KPP_Induk, drawn with its axes, holds the adapter ring SAE
// (emissive yellow), the inductor Induk (green) and the power unit GMP (default material);
// SAE and Induk stay at the group's origin, GMP moves along X only (behind the adapter). The
// camera GLCamera_KPP stands at (0, 0, 5000) aimed at the group, with a 74.65 degree field
// of view and a light it carries; the backdrop is the pale blue of an active caption.
#pragma once

#include "layout/outcome.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cardan::view3d {

enum class PreviewObject { SAE, Induk, GMP };

class PreviewView : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    // Reads the model file now (".stl" or ".wrl", either letter case) into the object. A file
    // that cannot be read fails with a Russian message naming it, and the object keeps the
    // model it had; a loaded model keeps the object's place and the group's turn.
    Outcome loadMesh(PreviewObject object, const std::filesystem::path& file);
    // Faces of the model shown by an object; 0 while it has none.
    std::size_t meshFaceCount(PreviewObject object) const;
    // The file last loaded into the object (empty while it has none).
    std::filesystem::path modelPath(PreviewObject object) const;

    // GMP's X in the group, single precision as a scene coordinate holds it.
    void setPowerUnitX(double x);
    float powerUnitX() const;

    // The group's stored turn about its up axis, degrees within -180..180. Turning by a
    // step rotates the whole group about the vertical axis of the view.
    void turnBy(double degrees);
    float turnAngle() const;

    // The wheel over the preview: one notch (120) away from the engineer takes the camera
    // farther from the group, toward him nearer; the camera starts 5000 mm away.
    void wheel(int delta);
    double cameraDistance() const;

    // Redraws soon (several requests in one pass of the event loop make one picture);
    // nothing is drawn while the view is hidden.
    void refresh();
    // Pictures drawn since the view was made (for tests: a hidden view draws nothing).
    int renderCount() const;

    // The picture the view shows now, at its size; off screen when it is not shown.
    QImage renderToImage();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cardan::view3d
