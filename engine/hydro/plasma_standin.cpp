/*
 * Holds one object, built on the first call and shared by reference.
 */
#include "engine/hydro/plasma_access.h"

hydro_plasma_standin_type& hydro_plasma_standin() {
    static hydro_plasma_standin_type standin;
    return standin;
}
