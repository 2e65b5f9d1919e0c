// Circles on a sphere about the origin, turned by a view matrix and projected
// in parallel onto the picture: world x = X, world y = Z, depth = Y (Y < 0 in
// front). Angles and steps are in degrees.
#pragma once

#include "maths/maths.h"

struct SphereState {
    bool DrawFront = true;   // segments ending at Y < 0 are drawn
    bool DrawBack = false;   // segments ending at Y > 0 are drawn
    bool ThickFront = false; // ... with pen width 3
    bool ThickBack = false;
};
extern SphereState Sph;
void InitSphere();

void SphereMoveTo(Real x, Real y);
void SphereLineTo(int32_t colour, Real x, Real y);
void DrawMeridian(const Matrix& M, int32_t colour, Real radius, Real longitude,
                  Real startLat, Real endLat, Real step);
void DrawParallel(const Matrix& M, int32_t colour, Real radius, Real latitude,
                  Real startLon, Real endLon, Real step);
void DrawGreatArc(const Matrix& M, const Spherical& A, const Spherical& B, Real radius,
                  Real step, int32_t colour, bool wholeCircle);
void DrawSphereGrid(const Matrix& M, int32_t colour, Real radius, Real parallelSpacing,
                    Real meridianSpacing, Real step);
