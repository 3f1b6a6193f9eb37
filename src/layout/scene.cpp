// Objects of the main scene: their parents and drawing attributes, the rules by which a
// stored angle turns an object relative to its last setting, and their frames.
#include "scene.h"

#include "units.h"

#include <cmath>

namespace cardan {

// Re-expresses this frame, given relative to parent, in the parent's outer frame. The axes go
// through the parent's vector map, which applies no translation. The origin goes through its point
// map, which does. worldFrame chains this call up the parent line.
Frame Frame::inside(const Frame& parent) const {
    Frame f;
    f.axisX = parent.applyToVector(axisX);
    f.axisY = parent.applyToVector(axisY);
    f.axisZ = parent.applyToVector(axisZ);
    f.origin = parent.applyToPoint(origin);
    return f;
}

// Wraps an angle into [-180, 180]. std::fmod keeps the sign of its input, so a starts in (-360,
// 360). For example, 350 gives -10, -190 gives 170 and 720 gives 0. Exactly 180 and -180 stay as
// they are.
double normalizeDegrees(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a > 180.0)
        a -= 360.0;
    else if (a < -180.0)
        a += 360.0;
    return a;
}

// at() throws std::out_of_range for an axis outside 0..2. The value is stored in single precision,
// which is why read-backs carry float rounding.
void SceneObject::setPosition(int axis, double value) {
    position_.at(axis) = single(value);
}

void SceneObject::setPosition(const Vec3& point) {
    setPosition(0, point.x);
    setPosition(1, point.y);
    setPosition(2, point.z);
}

void SceneObject::setScale(int axis, double value) {
    scale_.at(axis) = single(value);
}

// Both vectors are normalised, then stored in single precision. Nothing makes them perpendicular
// here; localFrame does that when it builds the frame.
void SceneObject::storeRotated(const Vec3& direction, const Vec3& up) {
    const Vec3 d = direction.normalized();
    const Vec3 u = up.normalized();
    direction_ = {single(d.x), single(d.y), single(d.z)};
    up_ = {single(u.x), single(u.y), single(u.z)};
}

void SceneObject::setOrientation(const Vec3& direction, const Vec3& up) {
    storeRotated(direction, up);
}

// Roll works by difference: up is turned about the current direction by the new angle minus the
// stored one. The result therefore depends on the earlier orientation. For example, stored 10 and
// new 30 turns up by 20 degrees.
void SceneObject::setRollAngle(double degrees) {
    const float a = single(degrees);
    // The comparison is made after rounding to float, so a value equal to the stored one in single
    // precision changes nothing.
    if (a == roll_)
        return;
    const double by = toRadians(double(a) - double(roll_));
    const Vec3 d = direction().normalized();
    storeRotated(d, up().rotatedAbout(d, by));
    // The stored angle is normalised. For example, 350 is kept as -10; setting 350 again then
    // differs by 360 and turns a full circle, which leaves the orientation as it was.
    roll_ = single(normalizeDegrees(a));
}

// Turn turns the direction about the current up by the difference, and keeps up as it is.
void SceneObject::setTurnAngle(double degrees) {
    const float a = single(degrees);
    if (a == turn_)
        return;
    const double by = toRadians(double(a) - double(turn_));
    const Vec3 u = up().normalized();
    storeRotated(direction().rotatedAbout(u, by), u);
    turn_ = single(normalizeDegrees(a));
}

void SceneObject::setPitchAngle(double degrees) {
    const float a = single(degrees);
    if (a == pitch_)
        return;
    // (a - stored) about -X, which is direction x up: the kit's sense of pitch.
    const double by = toRadians(double(a) - double(pitch_));
    // direction x up is -X in the local frame: with direction Z and up Y, Z x Y = -X.
    const Vec3 minusX = direction().cross(up()).normalized();
    storeRotated(direction().rotatedAbout(minusX, by), up().rotatedAbout(minusX, by));
    pitch_ = single(normalizeDegrees(a));
}

// The rest state is direction +Z and up +Y. localFrame then yields X = Y x Z = +X, the unrotated
// frame.
void SceneObject::resetRotations() {
    direction_ = {0, 0, 1};
    up_ = {0, 1, 0};
    roll_ = turn_ = pitch_ = 0;
}

// The axis is in parent coordinates and the turn is absolute. The stored roll, turn and pitch
// angles are left as they were.
void SceneObject::rotateAboutParentAxis(const Vec3& axis, double degrees) {
    const Vec3 a = axis.normalized();
    const double by = toRadians(degrees);
    storeRotated(direction().rotatedAbout(a, by), up().rotatedAbout(a, by));
}

// Builds a right-handed frame with Z along the direction and X = up x Z. Each axis is scaled by
// its matching scale component, and the origin is the stored position.
Frame SceneObject::localFrame() const {
    const Vec3 z = direction().normalized();
    const Vec3 x = up().cross(z).normalized();
    const Vec3 y = z.cross(x); // up made exactly perpendicular to the direction
    Frame f;
    f.axisX = x * scale_[0];
    f.axisY = y * scale_[1];
    f.axisZ = z * scale_[2];
    f.origin = positionVec();
    return f;
}

namespace {

struct ObjectDefinition {
    ObjectId id;
    const char* name;
    ObjectKind kind;
    std::optional<ObjectId> parent;
    Rgb colour;
};

// The objects of the main scene with their parents. Mesh colours are a quiet
// engineering palette; spheres mark points in red.
const ObjectDefinition kObjects[kObjectCount] = {
    {ObjectId::Scena, "Scena", ObjectKind::Group, std::nullopt, {}},
    {ObjectId::GMP, "GMP", ObjectKind::Mesh, ObjectId::Scena, {96, 125, 139}},
    {ObjectId::PerehSAE, "PerehSAE", ObjectKind::Mesh, ObjectId::Scena, {176, 190, 197}},
    {ObjectId::Induk, "Induk", ObjectKind::Mesh, ObjectId::Scena, {205, 127, 50}},
    {ObjectId::Most, "Most", ObjectKind::Mesh, ObjectId::Scena, {84, 110, 122}},
    {ObjectId::StupLeftMosta, "StupLeftMosta", ObjectKind::Mesh, ObjectId::Scena, {120, 144, 156}},
    {ObjectId::StupRignMosta, "StupRignMosta", ObjectKind::Mesh, ObjectId::Scena, {120, 144, 156}},
    {ObjectId::Bango_Flanec, "Bango_Flanec", ObjectKind::Group, ObjectId::Scena, {}},
    {ObjectId::BangoMosta, "BangoMosta", ObjectKind::Mesh, ObjectId::Bango_Flanec, {84, 110, 122}},
    {ObjectId::Flanec_150_mosta,
     "Flanec_150_mosta",
     ObjectKind::Mesh,
     ObjectId::Bango_Flanec,
     {158, 158, 158}},
    {ObjectId::Flanec_180_mosta,
     "Flanec_180_mosta",
     ObjectKind::Mesh,
     ObjectId::Bango_Flanec,
     {158, 158, 158}},
    {ObjectId::Vil_flan_KPP, "Vil_flan_KPP", ObjectKind::Mesh, ObjectId::Scena, {33, 150, 243}},
    {ObjectId::Vil_flan_most, "Vil_flan_most", ObjectKind::Mesh, ObjectId::Scena, {33, 150, 243}},
    {ObjectId::SharV_F_KPP, "SharV_F_KPP", ObjectKind::Sphere, ObjectId::Scena, {255, 0, 0}},
    {ObjectId::SharV_F_Most, "SharV_F_Most", ObjectKind::Sphere, ObjectId::Scena, {255, 0, 0}},
    {ObjectId::KardKPP, "KardKPP", ObjectKind::Mesh, ObjectId::Scena, {67, 160, 71}},
    {ObjectId::KardMost, "KardMost", ObjectKind::Mesh, ObjectId::Scena, {139, 195, 74}},
    {ObjectId::Sphere_Centr, "Sphere_Centr", ObjectKind::Sphere, ObjectId::Scena, {255, 0, 0}},
    {ObjectId::OS_X, "OS_X", ObjectKind::Arrow, ObjectId::Scena, {51, 229, 51}},
    {ObjectId::OS_Y, "OS_Y", ObjectKind::Arrow, ObjectId::Scena, {255, 0, 51}},
    {ObjectId::OS_Z, "OS_Z", ObjectKind::Arrow, ObjectId::Scena, {2, 0, 255}},
};

// The position is the arrow's centre, not its start. length and labelOffset are kept on the object
// for drawing.
void placeAxisArrow(SceneObject& arrow, const Vec3& centre, const Vec3& along, const Vec3& up,
                    double length, const char* letter, double letterOffset) {
    arrow.setPosition(centre);
    arrow.setOrientation(along, up);
    arrow.arrowLength = length;
    arrow.label = letter;
    arrow.labelOffset = letterOffset;
}

} // namespace

// Each row is written at the index of its own id, so the order of kObjects does not decide where
// an object lands.
Scene::Scene() {
    for (const ObjectDefinition& definition : kObjects) {
        SceneObject& object = objects_[static_cast<int>(definition.id)];
        object = SceneObject(definition.id, definition.name, definition.kind, definition.parent);
        object.colour = definition.colour;
        if (definition.kind == ObjectKind::Sphere)
            object.sphereRadius = 30;
    }
    // The axes as placed at design time: X and Y 1000 long from the origin, Z 1500 long
    // starting 30 off the origin so that it clears the centre sphere.
    placeAxisArrow((*this)[ObjectId::OS_X], {500, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1000, "X", 630);
    // Y's up is +Z, because an up parallel to its +Y direction would leave localFrame's X
    // undefined.
    placeAxisArrow((*this)[ObjectId::OS_Y], {0, 500, 0}, {0, 1, 0}, {0, 0, 1}, 1000, "Y", 650);
    // Centred at 780 with length 1500, so it runs from 30 to 1530 on Z.
    placeAxisArrow((*this)[ObjectId::OS_Z], {0, 0, 780}, {0, 0, 1}, {0, 1, 0}, 1500, "Z", 900);
}

// Linear search that returns the first object with that name, or nullptr when there is none.
SceneObject* Scene::find(std::string_view name) {
    for (SceneObject& object : objects_)
        if (object.name() == name)
            return &object;
    return nullptr;
}

// When a loader is set and fails, its Outcome is returned before the path is recorded, so the
// object keeps its previous model path. Without a loader, only the path is recorded.
Outcome Scene::loadMesh(ObjectId id, const std::filesystem::path& file) {
    if (loader_) {
        Outcome loaded = loader_->loadMesh(id, file);
        if (!loaded.isDone())
            return loaded;
    }
    (*this)[id].setModelPath(file);
    return Outcome::done();
}

// The empty path marks the object as having no model.
void Scene::clearMesh(ObjectId id) {
    if (loader_)
        loader_->clearMesh(id);
    (*this)[id].setModelPath({});
}

// Wraps the local frame in each ancestor's local frame, nearest first. For Flanec_180_mosta that
// is Bango_Flanec, then Scena, whose lack of a parent ends the loop.
Frame Scene::worldFrame(ObjectId id) const {
    Frame frame = (*this)[id].localFrame();
    for (auto parent = (*this)[id].parent(); parent; parent = (*this)[*parent].parent())
        frame = frame.inside((*this)[*parent].localFrame());
    return frame;
}

} // namespace cardan
