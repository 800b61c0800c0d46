// Rows that the expanding site did not define expand to nothing (no include
// guard: included at the top of every module table).
#ifndef DIDEVOD_COUNT
#define DIDEVOD_COUNT(...)
#endif
#ifndef DIDEVOD_ARRAY
#define DIDEVOD_ARRAY(...)
#endif
#ifndef DIDEVOD_VIEW
#define DIDEVOD_VIEW(...)
#endif
#ifndef DIDEVOD_COUNT_VIEW
#define DIDEVOD_COUNT_VIEW(...)
#endif
