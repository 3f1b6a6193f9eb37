// The power-unit window's turning preview: the adapter ring, the inductor and the power
// unit drawn by VTK inside a Qt widget, all three in one group that turns about the
// vertical, with the group's axes. The view is only looked at, not turned by the pointer:
// VTK's interaction is switched off, and only the wheel brings the camera nearer or
// farther along its line of sight.
#include "preview_view.h"

#include "layout/scene.h"
#include "layout/units.h"
#include "mesh_reader.h"
#include "offscreen_picture.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

namespace cardan::view3d {

namespace {

constexpr int kObjectCount = 3;

int indexOf(PreviewObject object) {
    return static_cast<int>(object);
}

// The pale blue of a gradient active caption, #B9D1EA.
constexpr double kBackdrop[3] = {185 / 255.0, 209 / 255.0, 234 / 255.0};

// GLCamera_KPP: on +Z aimed at the group's origin, +Y up.
constexpr double kCameraDistance = 5000;
// How near and how far the wheel may take it.
constexpr double kNearestCamera = 300;
constexpr double kFarthestCamera = 50000;
constexpr double kViewAngleDeg = 74.65;
// The near plane far enough from the eye for a fine depth resolution over the models
// (a few metres around the origin); the depth of view reaches 10 km beyond it.
constexpr double kNearPlane = 50;
constexpr double kDepthOfView = 10'000'000;

// The group's axes: long enough to read next to a power unit a metre long.
constexpr double kAxisLength = 1000;
constexpr float kAxisLineWidth = 2;

// The adapter ring glows in its own colour whatever the light: it marks where the power
// unit meets the engine.
constexpr double kAdapterYellow[3] = {255 / 255.0, 221 / 255.0, 0 / 255.0};
constexpr double kInductorGreen[3] = {0.10, 0.62, 0.22};
// The power unit in the default material: light grey, lit, without a highlight.
constexpr double kDefaultGrey[3] = {0.8, 0.8, 0.8};

// Three lines from the origin along +X (red), +Y (green) and +Z (blue).
vtkSmartPointer<vtkPolyData> axesGeometry() {
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(kAxisLength, 0, 0);
    points->InsertNextPoint(0, kAxisLength, 0);
    points->InsertNextPoint(0, 0, kAxisLength);
    vtkNew<vtkCellArray> lines;
    vtkNew<vtkUnsignedCharArray> colours;
    colours->SetNumberOfComponents(3);
    const unsigned char rgb[3][3] = {{220, 0, 0}, {0, 170, 0}, {0, 0, 220}};
    for (vtkIdType axis = 0; axis < 3; ++axis) {
        const vtkIdType ends[2] = {0, axis + 1};
        lines->InsertNextCell(2, ends);
        colours->InsertNextTypedTuple(rgb[axis]);
    }
    auto axes = vtkSmartPointer<vtkPolyData>::New();
    axes->SetPoints(points);
    axes->SetLines(lines);
    axes->GetCellData()->SetScalars(colours);
    return axes;
}

// What the preview shows, shared by the view on screen and a picture drawn off screen.
struct PreviewState {
    std::array<vtkSmartPointer<vtkPolyData>, kObjectCount> meshes;
    std::array<std::filesystem::path, kObjectCount> paths;
    float powerUnitX = 0;
    float turnDeg = 0;
    double cameraDistance = kCameraDistance;
};

// One renderer with the group's actors. Before every render the actors take the meshes
// and the group's turn as they stand, so a change shows in the next picture.
class PreviewDrawing {
  public:
    explicit PreviewDrawing(const PreviewState& state) : state_(state) {
        renderer_->SetBackground(kBackdrop[0], kBackdrop[1], kBackdrop[2]);
        renderer_->SetBackgroundAlpha(1);
        // The camera carries the light: what faces the viewer is lit, whatever the turn.
        renderer_->AutomaticLightCreationOff();
        light_->SetLightTypeToHeadlight();
        light_->SetColor(1, 1, 1);
        renderer_->AddLight(light_);

        for (int i = 0; i < kObjectCount; ++i) {
            Part& part = parts_[i];
            part.actor->SetMapper(part.mapper);
            part.actor->SetUserTransform(part.place);
            part.actor->VisibilityOff(); // empty until a model is loaded
            renderer_->AddActor(part.actor);
        }
        vtkProperty* sae = parts_[indexOf(PreviewObject::SAE)].actor->GetProperty();
        sae->SetColor(kAdapterYellow[0], kAdapterYellow[1], kAdapterYellow[2]);
        sae->LightingOff();
        vtkProperty* induk = parts_[indexOf(PreviewObject::Induk)].actor->GetProperty();
        induk->SetColor(kInductorGreen[0], kInductorGreen[1], kInductorGreen[2]);
        induk->SetAmbient(0.25);
        induk->SetDiffuse(0.75);
        induk->SetSpecular(0.2);
        induk->SetSpecularPower(20);
        vtkProperty* gmp = parts_[indexOf(PreviewObject::GMP)].actor->GetProperty();
        gmp->SetColor(kDefaultGrey[0], kDefaultGrey[1], kDefaultGrey[2]);
        gmp->SetAmbient(0.25);
        gmp->SetDiffuse(0.75);
        gmp->SetSpecular(0);

        vtkNew<vtkPolyDataMapper> axesMapper;
        axesMapper->SetInputData(axesGeometry());
        axesMapper->SetScalarModeToUseCellData();
        axesMapper->SetColorModeToDirectScalars();
        axes_->SetMapper(axesMapper);
        axes_->SetUserTransform(groupTurn_);
        axes_->GetProperty()->LightingOff();
        axes_->GetProperty()->SetLineWidth(kAxisLineWidth);
        renderer_->AddActor(axes_);

        vtkCamera* camera = renderer_->GetActiveCamera();
        camera->SetFocalPoint(0, 0, 0);
        camera->SetViewUp(0, 1, 0);
        camera->SetViewAngle(kViewAngleDeg);
        camera->SetClippingRange(kNearPlane, kNearPlane + kDepthOfView);

        beforeRender_->SetClientData(this);
        beforeRender_->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
            static_cast<PreviewDrawing*>(self)->update();
        });
        renderer_->AddObserver(vtkCommand::StartEvent, beforeRender_);
        update();
    }
    ~PreviewDrawing() { renderer_->RemoveObserver(beforeRender_); }
    PreviewDrawing(const PreviewDrawing&) = delete;
    PreviewDrawing& operator=(const PreviewDrawing&) = delete;

    vtkRenderer* renderer() const { return renderer_; }

    // The axes keep their width in logical pixels: twice the device pixels at 200 %.
    void setPixelRatio(double devicePixelsPerPixel) {
        if (devicePixelsPerPixel > 0 && std::isfinite(devicePixelsPerPixel))
            axes_->GetProperty()->SetLineWidth(float(kAxisLineWidth * devicePixelsPerPixel));
    }

    void update() {
        // The group turns about its own up axis, which is the vertical of the view.
        groupTurn_->Identity();
        groupTurn_->RotateY(state_.turnDeg);
        renderer_->GetActiveCamera()->SetPosition(0, 0, state_.cameraDistance);
        for (int i = 0; i < kObjectCount; ++i) {
            Part& part = parts_[i];
            vtkPolyData* mesh = state_.meshes[i];
            if (mesh != part.shown) {
                part.mapper->SetInputData(mesh);
                part.shown = mesh;
            }
            part.place->Identity();
            part.place->Concatenate(groupTurn_);
            bool placed = true;
            if (i == indexOf(PreviewObject::GMP)) {
                // A position beyond what a single holds cannot be drawn: the power unit
                // is left out rather than the whole picture spoilt.
                placed = std::isfinite(state_.powerUnitX);
                if (placed)
                    part.place->Translate(state_.powerUnitX, 0, 0);
            }
            part.actor->SetVisibility(mesh != nullptr && placed);
        }
    }

  private:
    struct Part {
        vtkSmartPointer<vtkActor> actor = vtkSmartPointer<vtkActor>::New();
        vtkSmartPointer<vtkPolyDataMapper> mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        vtkSmartPointer<vtkTransform> place = vtkSmartPointer<vtkTransform>::New();
        vtkPolyData* shown = nullptr;
    };

    const PreviewState& state_;
    vtkNew<vtkRenderer> renderer_;
    vtkNew<vtkLight> light_;
    vtkNew<vtkTransform> groupTurn_;
    vtkNew<vtkActor> axes_;
    vtkNew<vtkCallbackCommand> beforeRender_;
    std::array<Part, kObjectCount> parts_;
};

} // namespace

struct PreviewView::Private {
    PreviewState state;
    PreviewDrawing drawing{state};
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkCallbackCommand> afterRender;
    QVTKOpenGLNativeWidget* widget = nullptr;
    bool renderPending = false;
    int renders = 0;
};

PreviewView::PreviewView(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    // VTK's complaints go to the error stream, never to a window of their own.
    vtkOutputWindow::GetInstance()->SetDisplayModeToAlwaysStdErr();
    d->widget = new QVTKOpenGLNativeWidget(this);
    d->widget->setFormat(QVTKOpenGLNativeWidget::defaultFormat());
    // The preview redraws many times a second while it turns; software OpenGL could not
    // keep up with multisampling.
    d->window->SetMultiSamples(0);
    d->widget->setRenderWindow(d->window.Get());
    d->window->AddRenderer(d->drawing.renderer());
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        interactor->SetInteractorStyle(nullptr);
    // The wheel over the preview brings the models nearer; it zooms nothing else.
    d->widget->installEventFilter(this);

    // Counted when the renderer has drawn: a render asked of a window that is not ready
    // to draw yet leaves the renderer untouched and counts nothing.
    d->afterRender->SetClientData(d.get());
    d->afterRender->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
        ++static_cast<Private*>(self)->renders;
    });
    d->drawing.renderer()->AddObserver(vtkCommand::EndEvent, d->afterRender);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->widget);
}

PreviewView::~PreviewView() {
    d->drawing.renderer()->RemoveObserver(d->afterRender);
}

Outcome PreviewView::loadMesh(PreviewObject object, const std::filesystem::path& file) {
    MeshReading reading;
    try {
        reading = readMeshFile(file);
    } catch (const std::bad_alloc&) { // a model too large for this machine's memory
        return Outcome::failed("Не удалось загрузить модель из файла «" + file.u8string() +
                               "»: не хватает памяти.");
    }
    if (!reading.mesh)
        return Outcome::failed(reading.message);
    d->state.meshes[indexOf(object)] = reading.mesh;
    d->state.paths[indexOf(object)] = file;
    refresh();
    return Outcome::done();
}

std::size_t PreviewView::meshFaceCount(PreviewObject object) const {
    vtkPolyData* mesh = d->state.meshes[indexOf(object)];
    return mesh ? static_cast<std::size_t>(mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips())
                : 0;
}

std::filesystem::path PreviewView::modelPath(PreviewObject object) const {
    return d->state.paths[indexOf(object)];
}

void PreviewView::setPowerUnitX(double x) {
    d->state.powerUnitX = single(x);
    refresh();
}

float PreviewView::powerUnitX() const {
    return d->state.powerUnitX;
}

void PreviewView::turnBy(double degrees) {
    // A step that is no number would leave the group with no orientation at all.
    if (!std::isfinite(degrees))
        return;
    d->state.turnDeg = single(normalizeDegrees(double(d->state.turnDeg) + degrees));
    refresh();
}

float PreviewView::turnAngle() const {
    return d->state.turnDeg;
}

// The preview turns on a 1 ms timer: many steps come within one pass of the event loop
// and make one picture, and a hidden preview (the window closed or another tab up) keeps
// turning without drawing.
void PreviewView::refresh() {
    if (d->renderPending || !isVisible())
        return;
    d->renderPending = true;
    QTimer::singleShot(0, this, [this] {
        d->renderPending = false;
        if (isVisible()) {
            d->drawing.setPixelRatio(d->widget->effectiveDevicePixelRatio());
            d->window->Render();
        }
    });
}

int PreviewView::renderCount() const {
    return d->renders;
}

QImage PreviewView::renderToImage() {
    if (isVisible() && d->widget->isVisible()) {
        d->renderPending = false;
        d->drawing.setPixelRatio(d->widget->effectiveDevicePixelRatio());
        d->window->Render();
        return d->widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    // Not on screen: the picture it would show, drawn in a window that never shows.
    PreviewDrawing drawing(d->state);
    return renderOffScreen(drawing.renderer(), size());
}

void PreviewView::wheel(int delta) {
    // One notch away from the engineer takes the camera 15 % farther, one toward him
    // brings it as much nearer, within sensible bounds of the models' size.
    const double factor = std::pow(1.0 / 0.87, delta / 120.0);
    d->state.cameraDistance =
        std::clamp(d->state.cameraDistance * factor, kNearestCamera, kFarthestCamera);
    refresh();
}

double PreviewView::cameraDistance() const {
    return d->state.cameraDistance;
}

bool PreviewView::eventFilter(QObject* watched, QEvent* event) {
    // VTK renders a resized preview on its own, at the device resolution of its screen.
    if (watched == d->widget &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ScreenChangeInternal))
        d->drawing.setPixelRatio(d->widget->effectiveDevicePixelRatio());
    if (watched == d->widget && event->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        event->accept(); // the window behind the preview has no use for it
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh(); // what changed while hidden
}

} // namespace cardan::view3d
