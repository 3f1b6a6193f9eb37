// The Qt side of the 3D view: a QVTKOpenGLNativeWidget showing the scene drawing, the
// pointer and wheel turned into the layout's navigation, model loading, and pictures of
// the view on screen and off screen. VTK's own interaction is switched off: its styles
// would move the camera, while this layout moves the scene root.
#include "scene_view.h"

#include "mesh_reader.h"
#include "offscreen_picture.h"
#include "scene_drawing.h"
#include "stand_in.h"
#include "view_settings.h"

#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>
#include <QWheelEvent>
#include <cstring>
#include <new>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

namespace cardan::view3d {

namespace {

unsigned buttonsOf(Qt::MouseButtons buttons) {
    unsigned held = kNoButton;
    if (buttons & Qt::LeftButton)
        held |= kLeftButton;
    if (buttons & Qt::MiddleButton)
        held |= kMiddleButton;
    if (buttons & Qt::RightButton)
        held |= kRightButton;
    return held;
}

QPoint pointerPosition(const QMouseEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

// The pointer counts as stopped when no move or wheel notch came for this long: longer than
// the pauses between the moves of a steady hand, short enough to feel immediate.
constexpr int kPointerSettleMs = 150;

} // namespace

struct SceneView::Private {
    Private(Scene& s, Camera& c) : scene(s), camera(c) {}

    Scene& scene;
    Camera& camera;
    PointerTracker pointer; // the pointer position of the previous movement
    MeshSet meshes;
    // Made when first wanted, with the surface after connecting: the program's start does
    // not wait for VTK's actors.
    std::unique_ptr<SceneDrawing> drawingMade;
    SceneDrawing& drawing() {
        if (!drawingMade)
            drawingMade = std::make_unique<SceneDrawing>(scene, camera, meshes);
        return *drawingMade;
    }
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    QVTKOpenGLNativeWidget* widget = nullptr;
    bool renderPending = false;
    std::size_t standInThreshold = ViewSettings{}.standInAboveFaces;
    bool pointerMoving = false; // turning, panning or zooming, until the pointer settles
    QTimer pointerSettle;

    std::size_t sceneFaces() const {
        std::size_t faces = 0;
        for (const DrawnModel& model : meshes)
            if (model.full)
                faces += static_cast<std::size_t>(model.full->GetNumberOfPolys() +
                                                  model.full->GetNumberOfStrips());
        return faces;
    }

    // Stand-ins for the big models, made the first time they are wanted and kept with the
    // model until it is replaced.
    void makeStandIns() {
        for (DrawnModel& model : meshes)
            if (model.full && !model.standIn &&
                model.full->GetNumberOfPolys() + model.full->GetNumberOfStrips() >=
                    kStandInFromFaces)
                model.standIn = standInOf(model.full);
    }

    // The widget only shows what VTK rendered last; a render must be asked of VTK, and
    // VTK then has the widget repaint. Before the first show there is nothing to draw on.
    void renderNow() {
        renderPending = false;
        if (widget == nullptr)
            return;
        drawing().setPixelRatio(widget->effectiveDevicePixelRatio());
        const bool simplified = pointerMoving && sceneFaces() > standInThreshold;
        if (simplified)
            makeStandIns();
        drawing().setStandIns(simplified);
        window->Render();
    }
};

SceneView::SceneView(Scene& scene, Camera& camera, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(scene, camera)) {
    // VTK's complaints go to the error stream, never to a window of their own.
    vtkOutputWindow::GetInstance()->SetDisplayModeToAlwaysStdErr();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    d->pointerSettle.setSingleShot(true);
    d->pointerSettle.setInterval(kPointerSettleMs);
    connect(&d->pointerSettle, &QTimer::timeout, this, [this] { pointerStopped(); });

    scene.setMeshLoader(this);
}

SceneView::~SceneView() {
    d->scene.setMeshLoader(nullptr);
}

void SceneView::setVisible(bool visible) {
    if (visible && d->widget == nullptr)
        createSurface(); // before the children are shown, so it shows with them
    QWidget::setVisible(visible);
}

void SceneView::createSurface() {
    d->widget = new QVTKOpenGLNativeWidget(this);
    d->widget->setFormat(QVTKOpenGLNativeWidget::defaultFormat());
    // Multisampling costs software OpenGL several times the frame; the view does without.
    d->window->SetMultiSamples(0);
    d->widget->setRenderWindow(d->window.Get());
    d->window->AddRenderer(d->drawing().renderer());
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        interactor->SetInteractorStyle(nullptr);
    d->widget->setMouseTracking(true); // every move counts, with or without a button
    d->widget->installEventFilter(this);
    layout()->addWidget(d->widget);
    refresh(); // the scene as it stands, once the surface is on the screen
}

void SceneView::setDefaultSurfaceFormat() {
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
}

Outcome SceneView::loadMesh(ObjectId object, const std::filesystem::path& file) {
    if (d->scene[object].kind() != ObjectKind::Mesh)
        return Outcome::failed("Объект «" + std::string(d->scene[object].name()) +
                               "» не принимает модель.");
    MeshReading reading;
    try {
        reading = readMeshFile(file);
    } catch (const std::bad_alloc&) { // a model too large for this machine's memory
        return Outcome::failed("Не удалось загрузить модель из файла «" + file.u8string() +
                               "»: не хватает памяти.");
    }
    if (!reading.mesh)
        return Outcome::failed(reading.message);
    d->meshes[static_cast<int>(object)] = DrawnModel{reading.mesh, nullptr};
    refresh();
    return Outcome::done();
}

void SceneView::clearMesh(ObjectId object) {
    d->meshes[static_cast<int>(object)] = DrawnModel{};
    refresh();
}

std::size_t SceneView::meshFaceCount(ObjectId object) const {
    vtkPolyData* mesh = d->meshes[static_cast<int>(object)].full;
    return mesh ? static_cast<std::size_t>(mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips())
                : 0;
}

std::size_t SceneView::drawnFaceCount(ObjectId object) const {
    return static_cast<std::size_t>(d->drawing().drawnFaceCount(object));
}

void SceneView::setStandInThreshold(std::size_t faces) {
    d->standInThreshold = faces;
}

void SceneView::pointerMoved() {
    d->pointerMoving = true;
    d->pointerSettle.start();
    refresh();
}

void SceneView::pointerStopped() {
    d->pointerSettle.stop();
    if (!d->pointerMoving)
        return;
    d->pointerMoving = false;
    refresh();
}

// Requests coming faster than the screen can follow (pointer moves, a timer and a
// calculation in one pass of the event loop) make one render.
void SceneView::refresh() {
    if (d->renderPending)
        return;
    d->renderPending = true;
    QTimer::singleShot(0, this, [this] { d->renderNow(); });
}

void SceneView::wheel(int delta) {
    zoomByWheel(d->camera, delta);
    pointerMoved();
}

QImage SceneView::renderToImage() {
    if (d->widget == nullptr || !d->widget->isVisible()) // not on screen: drawn off screen
        return renderToImage(size());
    d->renderNow();
    return d->widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

QImage SceneView::renderToImage(const QSize& size, double pixelRatio) {
    // A drawing of its own over the same models, in a window that never shows.
    SceneDrawing drawing(d->scene, d->camera, d->meshes);
    drawing.setPixelRatio(pixelRatio);
    return renderOffScreen(drawing.renderer(), size * pixelRatio);
}

bool SceneView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != d->widget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = pointerPosition(move);
        onPointerMove(d->pointer, d->camera, d->scene[ObjectId::Scena], at.x(), at.y(),
                      buttonsOf(move->buttons()));
        if (move->buttons() & (Qt::LeftButton | Qt::MiddleButton))
            pointerMoved();
        return true;
    }
    case QEvent::MouseButtonRelease:
        pointerStopped(); // the button let go: the whole models at once
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true; // a press alone does nothing; the context menu comes on its own event
    case QEvent::Wheel:
        wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        event->accept(); // or Qt passes it on to the parents, which may zoom as well
        return true;
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        // VTK renders a resized view on its own, at the device resolution of the screen
        // the window is on now.
        d->drawing().setPixelRatio(d->widget->effectiveDevicePixelRatio());
        return QWidget::eventFilter(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace cardan::view3d
