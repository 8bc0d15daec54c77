/*
 * Multiplies and inverts 3x3 matrices, with one inversion template serving both the float and the
 * double result.
 */
#include "render/Matrix.h"

#include "base/ErrorLog.h"

Matrix3f IdentityMatrix3f() { return Matrix3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

// With column vectors the product applies b first, then a.
Matrix3f MultiplyMatrix(const Matrix3f& a, const Matrix3f& b) {
    Matrix3f r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row * 3 + col] = a.m[row * 3 + 0] * b.m[0 * 3 + col] + a.m[row * 3 + 1] * b.m[1 * 3 + col] +
                                 a.m[row * 3 + 2] * b.m[2 * 3 + col];
    return r;
}

// Adjugate (transposed cofactors) and determinant in the precision T.
template <class T>
static T Adjugate(const float* m, T adj[9]) {
    // The elements are widened to T before any product, so the double version also multiplies in
    // double.
    const T a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    adj[0] = e * i - f * h;
    adj[1] = c * h - b * i;
    adj[2] = b * f - c * e;
    adj[3] = f * g - d * i;
    adj[4] = a * i - c * g;
    adj[5] = c * d - a * f;
    adj[6] = d * h - e * g;
    adj[7] = b * g - a * h;
    adj[8] = a * e - b * d;
    // Expands along the first row, reusing cofactors already computed. For diag(2, 4, 1), adj[0]
    // is 4 and the determinant 8, so the inverse starts with 4 / 8 = 0.5.
    return a * adj[0] + b * adj[3] + c * adj[6];
}

template <class T>
static bool InvertInto(const Matrix3f& in, T out[9], int line) {
    T adj[9];
    T det = Adjugate<T>(in.m, adj);
    // Compared with exact zero, so a nearly singular matrix is still inverted, with very large
    // elements.
    if (det == T(0)) {
        ReportError("Determinant was 0!", "src\\Matrix", line);
        return false;
    }
    for (int k = 0; k < 9; ++k) out[k] = adj[k] / det;
    return true;
}

bool InvertMatrix(const Matrix3f& in, Matrix3f& out) { return InvertInto<float>(in, out.m, 402); }

bool InvertMatrix(const Matrix3f& in, Mat3d& out) { return InvertInto<double>(in, out.m, 762); }
