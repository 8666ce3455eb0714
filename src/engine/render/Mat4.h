/*
 * Builds matrices that multiply column vectors, so a point goes through the product Perspective *
 * View * Trs from right to left. View puts the distance ahead of the camera in positive z, and
 * Perspective relies on that sign when it turns z into the divisor w. A default matrix is the
 * identity, so each builder writes just the entries that differ from it.
 */
#pragma once
// Column-major 4x4 matrices as OpenGL takes them.
#include <cmath>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Column 3 holds the translation, so at(0, 3) to at(2, 3) are m[12] to m[14].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
                r.at(row, col) = sum;
            }
        return r;
    }

    // Position, rotation and scale of an object, as its transform gives them in world space.
    static Mat4 Trs(Vector3 position, Quaternion rotation, Vector3 scale) {
        // Scale applies before rotation: each column is one scaled unit axis, then rotated.
        const Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                                 rotation * Vector3{0, 0, scale.z}};
        Mat4 r;
        for (int col = 0; col < 3; ++col) {
            r.at(0, col) = axes[col].x;
            r.at(1, col) = axes[col].y;
            r.at(2, col) = axes[col].z;
        }
        r.at(0, 3) = position.x;
        r.at(1, 3) = position.y;
        r.at(2, 3) = position.z;
        return r;
    }

    // The world seen from a camera: x right, y up, z the distance ahead (the world is left-handed).
    static Mat4 View(Vector3 eye, Quaternion rotation) {
        const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
        Mat4 r;
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) = axes[row].x;
            r.at(row, 1) = axes[row].y;
            r.at(row, 2) = axes[row].z;
            // Moves the eye to the origin. For an unrotated camera at z = -10 the last row gives
            // +10, so the world's origin lies 10 ahead.
            r.at(row, 3) = -(axes[row].x * eye.x + axes[row].y * eye.y + axes[row].z * eye.z);
        }
        return r;
    }

    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
        // Dividing by 360 rather than 180 also halves the angle: 90 degrees gives tan(45) and f =
        // 1.
        const float f = 1.0f / std::tan(verticalFovDegrees * 3.14159265f / 360.0f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // Depth runs from -1 at the near plane to 1 at the far one, so the planes must differ.
        // With planes 1 and 3 the entries are 2 and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
        r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        // Copies view z into w, which makes the later division shrink things with distance.
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }
};
