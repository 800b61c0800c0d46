#pragma once
// Release of the short-characteristics work arrays of the non-local
// transport. Defined in standins_radtrans.cpp until that transport is built.

void dealloc_scrt_2drz();
void dealloc_scrt_2dxy();
void dealloc_scrt_2dpi();
