#pragma once
// The engine's one thread count for its parallel loops.
//
// set_engine_thread_count(n): n workers for every parallel loop of the
//   engine; 0 (the default) means the hardware concurrency, 1 serial.
//   Negative values count as 0.
// engine_thread_count(): the workers a parallel loop uses now (at least 1).
//
// Results never depend on the count: parallel loops write their own slots
// and the coordinating thread adds them up in the serial order.

void set_engine_thread_count(int n);
int engine_thread_count();
