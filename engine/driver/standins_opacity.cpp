// STAND-IN: the opacity code's run set-up. Replaced by the opacity batch.
// Neutral: fills and reads nothing.

#include "engine/driver/opacity_services.h"

void init_planck_rosseland_tables() {}
void load_tabular_opacities() {}
