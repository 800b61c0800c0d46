#pragma once
// The row vocabulary of the module tables (engine/state/module_*.def).
//
// Every engine module declares its counts, arrays and views once, as rows of
// its table; the module struct, the allocation and release routines, the
// active-model switch and the array registry are all generated from these
// rows, so each array is written down exactly once. Rows:
//
//   DIDEVOD_COUNT(name)
//       a 4-byte integer count or setting of the module, initially 0.
//   DIDEVOD_ARRAY(name, element, (extents...), fill, routine, "owner",
//                 policy, condition, release)
//       element   r8 r4 (8/4-byte real), i4 i2 (4/2-byte integer),
//                 l4 (4-byte logical), c10 c100 c130 c320 (text of N
//                 characters), rec (radiation-boundary record);
//       extents   one count expression a dimension, first index fastest;
//       fill      the value every element receives when allocated; in a
//                 text fill a trailing run of '#' stands for the element
//                 number, zero-padded to the run's width;
//       routine   the allocating routine; "owner" its name in failure
//                 reports;
//       policy    go_on        failure reported, the routine goes on
//                              (the typed helpers);
//                 stop         failure reported, the routine returns;
//                 stop_refill  as stop; when the condition is false an
//                              array kept from an earlier call is filled
//                              again;
//                 by_slot      allocated by hand-written slot logic;
//                 in_place     allocated by the routines that fill it,
//                              each with the typed helpers and extents
//                              of its own (routine none);
//                 none         no routine of the engine allocates it;
//       condition the array is allocated only when it holds;
//       release   the routine that releases it, or kept.
//   DIDEVOD_VIEW(view, population_target, spectral_target, condition, stage)
//       a view of the active model; stage is atomic or atrans (the part of
//       the switch that associates it) or collapse (associated by the level
//       collapse, never by the switch). A false condition leaves the view
//       as it was.
//   DIDEVOD_COUNT_VIEW(view, population_count, spectral_count)
//       a count view, associated by the atomic part of the switch.
//
// A site that expands a table defines the row macros it needs, includes the
// .def file(s), then includes module_table_end.h. Rows it does not define
// expand to nothing.

#define DIDEVOD_RANK(...) DIDEVOD_RANK_PICK(__VA_ARGS__, 4, 3, 2, 1, 0)
#define DIDEVOD_RANK_PICK(a1, a2, a3, a4, n, ...) n
#define DIDEVOD_UNPAREN(...) __VA_ARGS__

#define DIDEVOD_ARRAY_TYPE(element, rank) DIDEVOD_ARRAY_TYPE_##element(rank)
#define DIDEVOD_ARRAY_TYPE_r8(rank) engine_array<double, rank>
#define DIDEVOD_ARRAY_TYPE_r4(rank) engine_array<float, rank>
#define DIDEVOD_ARRAY_TYPE_i4(rank) engine_array<std::int32_t, rank>
#define DIDEVOD_ARRAY_TYPE_i2(rank) engine_array<std::int16_t, rank>
#define DIDEVOD_ARRAY_TYPE_l4(rank) engine_array<engine_logical, rank>
#define DIDEVOD_ARRAY_TYPE_c10(rank) engine_text_array
#define DIDEVOD_ARRAY_TYPE_c100(rank) engine_text_array
#define DIDEVOD_ARRAY_TYPE_c130(rank) engine_text_array
#define DIDEVOD_ARRAY_TYPE_c320(rank) engine_text_array
#define DIDEVOD_ARRAY_TYPE_rec(rank) radbc_edge_array

#define DIDEVOD_TEXT_LENGTH(element) DIDEVOD_TEXT_LENGTH_##element
#define DIDEVOD_TEXT_LENGTH_r8 0
#define DIDEVOD_TEXT_LENGTH_r4 0
#define DIDEVOD_TEXT_LENGTH_i4 0
#define DIDEVOD_TEXT_LENGTH_i2 0
#define DIDEVOD_TEXT_LENGTH_l4 0
#define DIDEVOD_TEXT_LENGTH_c10 10
#define DIDEVOD_TEXT_LENGTH_c100 100
#define DIDEVOD_TEXT_LENGTH_c130 130
#define DIDEVOD_TEXT_LENGTH_c320 320
#define DIDEVOD_TEXT_LENGTH_rec 0
