// The main 3D scene as named objects with single-precision transforms. Angles are stored
// and set relatively: setting an angle turns the object by the difference from the
// angle set last, about the object's own axis, so orientations accumulate exactly as the
// drawing kit of the layout does. The scene knows nothing of how it is drawn; a mesh
// loader supplied by the 3D view reads model files when a model is loaded.
#pragma once

#include "outcome.h"
#include "vec3.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cardan {

enum class ObjectId : int {
    Scena,
    GMP,
    PerehSAE,
    Induk,
    Most,
    StupLeftMosta,
    StupRignMosta,
    Bango_Flanec,
    BangoMosta,
    Flanec_150_mosta,
    Flanec_180_mosta,
    Vil_flan_KPP,
    Vil_flan_most,
    SharV_F_KPP,
    SharV_F_Most,
    KardKPP,
    KardMost,
    Sphere_Centr,
    OS_X,
    OS_Y,
    OS_Z,
};
inline constexpr int kObjectCount = static_cast<int>(ObjectId::OS_Z) + 1;

enum class ObjectKind { Group, Mesh, Sphere, Arrow };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// An affine frame: the images of the unit axes and of the origin in the parent's frame.
struct Frame {
    Vec3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1}, origin{};

    Vec3 applyToVector(const Vec3& v) const { return axisX * v.x + axisY * v.y + axisZ * v.z; }
    Vec3 applyToPoint(const Vec3& p) const { return origin + applyToVector(p); }
    // This frame placed inside `parent`.
    Frame inside(const Frame& parent) const;
};

// Keeps an angle in degrees within -180..180.
double normalizeDegrees(double degrees);

class SceneObject {
  public:
    SceneObject() = default;
    SceneObject(ObjectId id, std::string_view name, ObjectKind kind, std::optional<ObjectId> parent)
        : id_(id), name_(name), kind_(kind), parent_(parent) {}

    ObjectId id() const { return id_; }
    std::string_view name() const { return name_; }
    ObjectKind kind() const { return kind_; }
    std::optional<ObjectId> parent() const { return parent_; }

    // Axis 0, 1, 2 is X, Y, Z of the parent's frame; the value is rounded to a single.
    float position(int axis) const { return position_.at(axis); }
    void setPosition(int axis, double value);
    void setPosition(const Vec3& point); // X, then Y, then Z
    Vec3 positionVec() const { return {position_[0], position_[1], position_[2]}; }

    float scale(int axis) const { return scale_.at(axis); }
    void setScale(int axis, double value);

    // Roll turns about the own direction (Z) axis, turn about the own up (Y) axis, pitch
    // about the own X axis; a positive roll moves +X toward +Y, a positive turn moves +X
    // toward -Z, a positive pitch change turns the object about its -X axis.
    float rollAngle() const { return roll_; }
    float turnAngle() const { return turn_; }
    float pitchAngle() const { return pitch_; }
    void setRollAngle(double degrees);
    void setTurnAngle(double degrees);
    void setPitchAngle(double degrees);
    // Back to direction (0, 0, 1), up (0, 1, 0) and stored angles 0; position and scale stay.
    void resetRotations();
    // Turns the orientation about an axis of the parent's frame; stored angles stay.
    void rotateAboutParentAxis(const Vec3& axis, double degrees);

    Vec3 direction() const { return {direction_[0], direction_[1], direction_[2]}; }
    Vec3 up() const { return {up_[0], up_[1], up_[2]}; }
    Vec3 localX() const { return up().cross(direction()); }
    void setOrientation(const Vec3& direction, const Vec3& up);

    // The object's own frame in its parent's: axes scaled, origin at the position.
    Frame localFrame() const;

    // The model file last loaded into a mesh (empty while the mesh is empty).
    const std::filesystem::path& modelPath() const { return modelPath_; }
    void setModelPath(std::filesystem::path path) { modelPath_ = std::move(path); }

    // Drawing attributes, fixed when the scene is built.
    Rgb colour;
    double sphereRadius = 0; // spheres
    double arrowLength = 0;  // arrows run along their direction, centred on the position
    std::string label;       // arrows: the letter at the tip
    double labelOffset = 0;  // arrows: distance of the letter beyond the centre

  private:
    void storeRotated(const Vec3& direction, const Vec3& up);

    ObjectId id_ = ObjectId::Scena;
    std::string name_;
    ObjectKind kind_ = ObjectKind::Group;
    std::optional<ObjectId> parent_;
    std::array<float, 3> position_{0, 0, 0};
    std::array<float, 3> scale_{1, 1, 1};
    std::array<float, 3> direction_{0, 0, 1};
    std::array<float, 3> up_{0, 1, 0};
    float roll_ = 0, turn_ = 0, pitch_ = 0;
    std::filesystem::path modelPath_;
};

// Reads a model file into the drawing of a mesh object. Fails with the reader's error text
// when the file cannot be read; the object then keeps the model it had.
class MeshLoader {
  public:
    virtual ~MeshLoader() = default;
    virtual Outcome loadMesh(ObjectId object, const std::filesystem::path& file) = 0;
    // Drops the object's model: the mesh then draws nothing.
    virtual void clearMesh(ObjectId object) = 0;
};

class Scene {
  public:
    Scene(); // every object of the main scene, at rest, meshes empty

    SceneObject& operator[](ObjectId id) { return objects_[static_cast<int>(id)]; }
    const SceneObject& operator[](ObjectId id) const { return objects_[static_cast<int>(id)]; }
    SceneObject* find(std::string_view name);
    const std::array<SceneObject, kObjectCount>& objects() const { return objects_; }

    // Without a loader, loading only records the path (the calculator draws nothing).
    void setMeshLoader(MeshLoader* loader) { loader_ = loader; }
    // Replaces the mesh's geometry; position, angles and scale stay.
    Outcome loadMesh(ObjectId id, const std::filesystem::path& file);
    // Empties the mesh (no model, no model path); position, angles and scale stay.
    void clearMesh(ObjectId id);

    // The object's frame in world terms, through its parents up to the scene root.
    Frame worldFrame(ObjectId id) const;

  private:
    std::array<SceneObject, kObjectCount> objects_;
    MeshLoader* loader_ = nullptr;
};

} // namespace cardan
