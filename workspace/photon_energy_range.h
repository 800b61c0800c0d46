#pragma once

// The warning of a photon-energy range whose maximum is not above its minimum.
void WarnMaximumNotAboveMinimum();
