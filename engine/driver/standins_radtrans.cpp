// STAND-IN: release of the short-characteristics work arrays. Replaced by
// the non-local transport batch. Neutral: there is nothing to release.

#include "engine/driver/radtrans_services.h"

void dealloc_scrt_2drz() {}
void dealloc_scrt_2dxy() {}
void dealloc_scrt_2dpi() {}
