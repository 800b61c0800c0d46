#pragma once

// How the set-up window relates to the terminal session it was started
// from. Its termination requests are answered through the plotting
// library's (plot/termination_answer.h).

// Lets the window outlive its terminal: closing the terminal (its hang-up
// signal) no longer ends the process.
void DetachFromConsole();
