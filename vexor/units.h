// The decoder's units: the factors of its feet, nautical miles and angles,
// and the earth radius of its distances. Header-only and free of every other
// decoder header, so that the readers of its documents (the document model,
// the map) convert back with the very factors it wrote with.
#ifndef VEXOR_UNITS_H
#define VEXOR_UNITS_H

inline constexpr double kFeetPerMetre = 3.2808;
// One nautical mile taken as 1.8532 km.
inline constexpr double kNauticalMilesPerKm = 0.5396071659831643;
inline constexpr double kRadiansPerDegree = 0.01745329251993889;
inline constexpr double kDegreesPerRadian = 57.29577951309679;
inline constexpr double kEarthRadius = 6367311.808279064484;

#endif
