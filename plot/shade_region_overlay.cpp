#include "plot/shade_region_overlay.h"

void ShadeRegionOverlay::Draw(VGLGraphWidget&) const {}
