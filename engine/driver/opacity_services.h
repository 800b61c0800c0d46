#pragma once
// Services of the opacity code that the run set-up calls. Defined in
// standins_opacity.cpp until the opacity code is built.

void init_planck_rosseland_tables();
void load_tabular_opacities();
