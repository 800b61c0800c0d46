#pragma once

// Tells the user that what was asked waits for the run to end: "A simulation
// is running. \nPlease wait for it to finish \nor abort it."
void ShowRunActiveWarning();
