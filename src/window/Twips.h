#pragma once

#include <cmath>

// Places and sizes of the window's controls are given in twips: 15 twips make one pixel at 96
// dpi.
namespace Twips {

constexpr int PerPixel = 15;

inline int toPixels(int twips) {
    return int(std::lround(double(twips) / PerPixel));
}

inline double fromPixels(double pixels) {
    return pixels * PerPixel;
}

} // namespace Twips
