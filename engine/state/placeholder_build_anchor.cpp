// Removed once the first engine-state sources land.
