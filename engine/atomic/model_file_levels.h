#pragma once
// Reads the atomic-model file of every gas and numbers the selected levels
// of all gases consecutively (the first level of gas j follows the last of
// gas j - 1), then collapses them into the population and spectral groups,
// numbers those per gas in the same way and sets up the level-transition
// index. A failed read is exported at once; any failure stops the rest.

void read_and_number_levels();
