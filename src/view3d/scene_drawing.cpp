// Actors of the scene objects and the view's furniture. Every actor's geometry is built
// once in the object's own frame; a render only rewrites the actor's matrix with the
// object's world frame (which includes the scene root), so panning, turning or an
// animation step costs a few matrices, not new geometry.
#include "scene_drawing.h"

#include <cmath>
#include <vector>
#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkConeSource.h>
#include <vtkCylinderSource.h>
#include <vtkFollower.h>
#include <vtkLight.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVectorText.h>

namespace cardan::view3d {

namespace {

// Any pale uniform backdrop will do behind the layout; it is the renderer's background,
// so it stays put whatever the camera and the scene root do.
constexpr double kBackdrop[3] = {236 / 255.0, 239 / 255.0, 242 / 255.0};

// Axis arrows: a thin shaft with one cone head at the positive end.
constexpr double kArrowShaftRadius = 10;
constexpr double kArrowHeadLength = 100;
constexpr double kArrowHeadRadius = 30;
// Letter height at the arrow tips, in scene millimetres: about 25 pixels at the start
// distance of 4000.
constexpr double kLetterHeight = 130;

struct AxisLetter {
    ObjectId arrow;
    Rgb colour;
};
constexpr AxisLetter kAxisLetters[] = {
    {ObjectId::OS_X, {51, 255, 51}},
    {ObjectId::OS_Y, {255, 51, 51}},
    {ObjectId::OS_Z, {0, 0, 255}},
};

void setColour(vtkProperty* property, Rgb c) {
    property->SetColor(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void setMatrix(vtkMatrix4x4* m, const Frame& f) {
    const Vec3 columns[4] = {f.axisX, f.axisY, f.axisZ, f.origin};
    for (int c = 0; c < 4; ++c) {
        m->SetElement(0, c, columns[c].x);
        m->SetElement(1, c, columns[c].y);
        m->SetElement(2, c, columns[c].z);
        m->SetElement(3, c, c == 3 ? 1 : 0);
    }
    m->Modified();
}

vtkSmartPointer<vtkPolyData> transformed(vtkAlgorithm* source, vtkTransform* transform) {
    vtkNew<vtkTransformPolyDataFilter> filter;
    filter->SetInputConnection(source->GetOutputPort());
    filter->SetTransform(transform);
    filter->Update();
    return filter->GetOutput();
}

// The arrow along the object's own Z axis, centred on its origin, head at +length/2.
vtkSmartPointer<vtkPolyData> arrowGeometry(double length) {
    const double shaftLength = length - kArrowHeadLength;
    vtkNew<vtkCylinderSource> shaft; // built along Y
    shaft->SetRadius(kArrowShaftRadius);
    shaft->SetHeight(shaftLength);
    shaft->SetResolution(16);
    vtkNew<vtkTransform> alongZ;
    alongZ->Translate(0, 0, -length / 2 + shaftLength / 2);
    alongZ->RotateX(90);

    vtkNew<vtkConeSource> head;
    head->SetHeight(kArrowHeadLength);
    head->SetRadius(kArrowHeadRadius);
    head->SetResolution(24);
    head->SetDirection(0, 0, 1);
    head->SetCenter(0, 0, length / 2 - kArrowHeadLength / 2);
    head->Update();

    vtkNew<vtkAppendPolyData> arrow;
    arrow->AddInputData(transformed(shaft, alongZ));
    arrow->AddInputData(head->GetOutput());
    arrow->Update();
    return arrow->GetOutput();
}

// A letter centred on its origin, kLetterHeight tall.
vtkSmartPointer<vtkPolyData> letterGeometry(const std::string& letter) {
    vtkNew<vtkVectorText> text;
    text->SetText(letter.c_str());
    text->Update();
    double b[6];
    text->GetOutput()->GetBounds(b);
    const double height = b[3] > b[2] ? b[3] - b[2] : 1;
    vtkNew<vtkTransform> centred;
    centred->Scale(kLetterHeight / height, kLetterHeight / height, kLetterHeight / height);
    centred->Translate(-(b[0] + b[1]) / 2, -(b[2] + b[3]) / 2, 0);
    return transformed(text, centred);
}

} // namespace

struct SceneDrawing::Actors {
    struct ObjectActor {
        ObjectId id;
        bool isMesh = false;
        vtkSmartPointer<vtkActor> actor = vtkSmartPointer<vtkActor>::New();
        vtkSmartPointer<vtkMatrix4x4> matrix = vtkSmartPointer<vtkMatrix4x4>::New();
        vtkSmartPointer<vtkPolyDataMapper> mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        // A mesh object's stand-in has a mapper of its own: each mapper keeps its geometry
        // in the graphics buffers, so going from one to the other uploads nothing.
        vtkSmartPointer<vtkPolyDataMapper> standInMapper;
        vtkPolyData* shownFull = nullptr;
        vtkPolyData* shownStandIn = nullptr;
    };
    struct Letter {
        ObjectId arrow;
        vtkSmartPointer<vtkFollower> follower = vtkSmartPointer<vtkFollower>::New();
    };

    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkLight> light;
    vtkNew<vtkCallbackCommand> beforeRender;
    std::vector<ObjectActor> objects;
    std::vector<Letter> letters;
};

SceneDrawing::SceneDrawing(const Scene& scene, const Camera& camera, const MeshSet& meshes)
    : scene_(scene), camera_(camera), meshes_(meshes), actors_(std::make_unique<Actors>()) {
    vtkRenderer* renderer = actors_->renderer;
    renderer->SetBackground(kBackdrop[0], kBackdrop[1], kBackdrop[2]);
    renderer->SetBackgroundAlpha(1);
    // A headlight: the light sits at the camera and moves with it.
    renderer->AutomaticLightCreationOff();
    actors_->light->SetLightTypeToHeadlight();
    actors_->light->SetColor(1, 1, 1);
    renderer->AddLight(actors_->light);

    for (const SceneObject& object : scene.objects()) {
        if (object.kind() == ObjectKind::Group)
            continue;
        Actors::ObjectActor a;
        a.id = object.id();
        a.isMesh = object.kind() == ObjectKind::Mesh;
        if (a.isMesh)
            a.standInMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        a.actor->SetMapper(a.mapper);
        a.actor->SetUserMatrix(a.matrix);
        vtkProperty* look = a.actor->GetProperty();
        setColour(look, object.colour);
        look->SetAmbient(0.25);
        look->SetDiffuse(0.75);
        look->SetSpecular(0.15);
        look->SetSpecularPower(20);
        if (object.kind() == ObjectKind::Sphere) {
            vtkNew<vtkSphereSource> sphere;
            sphere->SetRadius(object.sphereRadius);
            sphere->SetThetaResolution(32);
            sphere->SetPhiResolution(16);
            a.mapper->SetInputConnection(sphere->GetOutputPort());
        } else if (object.kind() == ObjectKind::Arrow) {
            a.mapper->SetInputData(arrowGeometry(object.arrowLength));
        } else {
            a.actor->VisibilityOff(); // empty until a model is loaded
        }
        renderer->AddActor(a.actor);
        actors_->objects.push_back(a);
    }

    // The letters always face the camera, so that they read in every view.
    for (const AxisLetter& axis : kAxisLetters) {
        Actors::Letter letter;
        letter.arrow = axis.arrow;
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputData(letterGeometry(scene[axis.arrow].label));
        letter.follower->SetMapper(mapper);
        letter.follower->SetCamera(renderer->GetActiveCamera());
        setColour(letter.follower->GetProperty(), axis.colour);
        letter.follower->GetProperty()->LightingOff();
        renderer->AddActor(letter.follower);
        actors_->letters.push_back(letter);
    }

    actors_->beforeRender->SetClientData(this);
    actors_->beforeRender->SetCallback([](vtkObject* caller, unsigned long, void* self, void*) {
        const int* size = static_cast<vtkRenderer*>(caller)->GetSize();
        auto* drawing = static_cast<SceneDrawing*>(self);
        drawing->update(int(std::lround(size[0] / drawing->pixelRatio_)),
                        int(std::lround(size[1] / drawing->pixelRatio_)));
    });
    renderer->AddObserver(vtkCommand::StartEvent, actors_->beforeRender);
    update(1, 1);
}

SceneDrawing::~SceneDrawing() {
    actors_->renderer->RemoveObserver(actors_->beforeRender);
}

void SceneDrawing::setPixelRatio(double devicePixelsPerPixel) {
    if (devicePixelsPerPixel > 0 && std::isfinite(devicePixelsPerPixel))
        pixelRatio_ = devicePixelsPerPixel;
}

vtkRenderer* SceneDrawing::renderer() const {
    return actors_->renderer;
}

long long SceneDrawing::drawnFaceCount(ObjectId object) const {
    for (const Actors::ObjectActor& a : actors_->objects) {
        if (a.id != object || !a.actor->GetVisibility())
            continue;
        auto* drawn = vtkPolyData::SafeDownCast(a.actor->GetMapper()->GetInputDataObject(0, 0));
        return drawn ? drawn->GetNumberOfPolys() + drawn->GetNumberOfStrips() : 0;
    }
    return 0;
}

void SceneDrawing::update(int widthPx, int heightPx) {
    for (Actors::ObjectActor& a : actors_->objects) {
        if (a.isMesh) {
            const DrawnModel& model = meshes_[static_cast<int>(a.id)];
            if (model.full != a.shownFull) {
                a.mapper->SetInputData(model.full);
                a.shownFull = model.full;
                a.actor->SetVisibility(model.full != nullptr);
            }
            if (model.standIn != a.shownStandIn) {
                a.standInMapper->SetInputData(model.standIn);
                a.shownStandIn = model.standIn;
            }
            vtkPolyDataMapper* mapper =
                standIns_ && model.standIn ? a.standInMapper.Get() : a.mapper.Get();
            if (a.actor->GetMapper() != mapper)
                a.actor->SetMapper(mapper);
        }
        setMatrix(a.matrix, scene_.worldFrame(a.id));
    }
    for (Actors::Letter& letter : actors_->letters) {
        const SceneObject& arrow = scene_[letter.arrow];
        const Vec3 at = scene_.worldFrame(letter.arrow).applyToPoint({0, 0, arrow.labelOffset});
        letter.follower->SetPosition(at.x, at.y, at.z);
    }

    // On the +Z axis aimed at the origin, +Y up, with the fixed angle per pixel.
    vtkCamera* view = actors_->renderer->GetActiveCamera();
    const Projection projection = projectionFor(widthPx, heightPx);
    view->SetFocalPoint(0, 0, 0);
    view->SetPosition(camera_.position[0], camera_.position[1], camera_.position[2]);
    view->SetViewUp(0, 1, 0);
    view->SetViewAngle(projection.verticalViewAngleDeg);
    view->SetClippingRange(projection.nearPlane, projection.farPlane);
}

} // namespace cardan::view3d
