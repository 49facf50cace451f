#pragma once
// Entity type numbers and walk depths of the drawing model. The numbers are stored in
// files and compared across the program: never renumber.

namespace DV2 {

enum EntityType {
    EntityUnknown = 0,
    EntityContainer = 1,
    EntityBlock = 2,
    EntityFontChar = 3,
    EntityInsert = 4,
    EntityGraphic = 5,
    EntityPoint = 6,
    EntityLine = 7,
    EntityCombine = 8,
    EntityScalePlate = 9,
    EntityScrew = 10,
    EntityPolyline = 11,
    EntityReserved12 = 12, // no class answers it; kept so the numbering stays explicit
    EntityArc = 13,
    EntityCircle = 14,
    EntityEllipse = 15,
    EntityHyperbola = 16,
    EntitySolid = 17,
    EntityConstructionLine = 18,
    EntityMText = 19,
    EntityText = 20,
    EntityDimAligned = 21,
    EntityDimLinear = 22,
    EntityDimRadial = 23,
    EntityDimDiametric = 24,
    EntityDimAngular = 25,
    EntityLeader = 26,
    EntityHatch = 27,
    EntityImage = 28,
    EntitySpline = 29,
    EntitySplinePoints = 30,
    EntityOverlayBox = 31,
    EntityPreview = 32,
    EntityPattern = 33,
    EntityOverlayLine = 34,
    EntityClock = 35,
    EntityIOControl = 36,
    EntityLuoxuanxian = 37,
    EntityMultiArc = 38
};

// How deep a container walk or search descends into child containers.
enum ResolveLevel {
    ResolveNone = 0,           // direct children only
    ResolveAllButInserts = 1,  // every child container except inserts
    ResolveAllButTexts = 2,    // every child container except texts and multi-line texts
    ResolveAllButTextImage = 3,// as 2; the distance search also skips images
    ResolveAll = 4             // every child container
};

} // namespace DV2
