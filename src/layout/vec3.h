// Small 3D vector in double precision, used for the orientation arithmetic of scene
// objects and of the view. Rotations are right-handed about a unit axis.
#pragma once

#include <cmath>

namespace cardan {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        const double len = length();
        return len > 0 ? *this * (1.0 / len) : *this;
    }

    // Rodrigues' formula: this vector turned by angleRad about the unit vector axis,
    // counter-clockwise when seen from the tip of the axis.
    Vec3 rotatedAbout(const Vec3& axis, double angleRad) const {
        const double c = std::cos(angleRad);
        const double s = std::sin(angleRad);
        return *this * c + axis.cross(*this) * s + axis * (axis.dot(*this) * (1 - c));
    }
};

} // namespace cardan
