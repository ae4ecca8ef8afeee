#pragma once
// Prepares straight-alpha pictures for linear filtering: every fully transparent
// texel takes the alpha-weighted colour of its visible neighbours (its alpha stays
// 0). Drawn scaled, linear filtering mixes a picture's edge texels with the
// transparent ones around it; with straight alpha their colour shows, and
// transparent black would darken every edge into a seam or a dark rim.
// Every backend applies it to the images it uploads.
//
//   bleedIntoTransparent(rgba, width, height, pitch)   in place; pitch in bytes

#include <cstdint>

namespace engine {

void bleedIntoTransparent(uint8_t* rgba, int width, int height, int pitch);

}  // namespace engine
