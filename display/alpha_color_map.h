#pragma once

// "Default plus alpha": the default colour map at half opacity, with which
// the line-of-sight views paint a translucent target. It is registered once
// per process, under the next free id, and is not offered in the colour-map
// lists of the plot dialogs.

// The map's registry id, registering it on first use.
int AlphaColorMapId();
