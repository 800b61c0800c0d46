// Ends the expansion of module tables (no include guard: used after every
// expansion). See module_table_macros.h.
#undef DIDEVOD_COUNT
#undef DIDEVOD_ARRAY
#undef DIDEVOD_VIEW
#undef DIDEVOD_COUNT_VIEW
