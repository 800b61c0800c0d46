#pragma once
// The short-characteristics transfer of the two-dimensional meshes.
//
// dealloc_scrt_2drz, dealloc_scrt_2dxy, dealloc_scrt_2dpi: release the work
//   arrays of the R-Z, X-Y and pie-slice transfer after the non-local
//   population phase.

void dealloc_scrt_2drz();
void dealloc_scrt_2dxy();
void dealloc_scrt_2dpi();
