#pragma once
// 3x3 matrix helpers for 2D transforms, stored row by row: m[row * 3 + col].
// Points are column vectors (x, y, 1).
// Uses: base, render.

#include "base/MathTypes.h"

struct Matrix3f {
    float m[9];
};

Matrix3f IdentityMatrix3f();
Matrix3f MultiplyMatrix(const Matrix3f& a, const Matrix3f& b);  // a x b

// Inverse by cofactors. A singular input reports an error and leaves `out`
// untouched; the return value tells whether `out` was written.
bool InvertMatrix(const Matrix3f& in, Matrix3f& out);
bool InvertMatrix(const Matrix3f& in, Mat3d& out);  // double-precision result
