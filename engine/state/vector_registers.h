#pragma once
// The state of the calling thread's vector registers.
//
// clear_upper_vector_registers(): marks the upper halves of the 256-bit
//   vector registers unused (vzeroupper) on a processor with AVX; nothing
//   elsewhere. While some earlier code has left them in use, every SSE
//   instruction the thread runs waits on them, and the engine's arithmetic
//   is all SSE: on the developers' machine a thread in that state computed
//   zone opacities three times slower. A new thread starts with the state of
//   the thread that made it, and the program's main thread has them in use
//   by the time it starts the run's thread (library code it ran before), so
//   the engine clears them where its threads begin their work. The lower
//   halves, and so every value held in them, are kept.
// upper_vector_registers_in_use(supported): whether the upper halves are in
//   use now; `supported` is set false where the processor cannot tell. For
//   the tests.

void clear_upper_vector_registers();
bool upper_vector_registers_in_use(bool& supported);
