#pragma once

// A graph's feedback pass for printing, into a buffer sized to the pass.
// Most passes are small: a graph drawn from images (contours) feeds back
// only its axes and labels, some thousands of values. The buffer starts at
// kFirstFeedbackBufferSize values and is made eight times larger, and the
// pass drawn again, only while the pass overflows it, up to the most a
// print may fill, rather than millions of values made and zeroed for every
// print.

class GLFeedbackPrinter;
class VGLGraphWidget;

inline constexpr int kFirstFeedbackBufferSize = 1 << 16;

// Draws the graph's feedback pass into the printer, which is left holding
// the pass, its buffer and its value count; returns that count: negative
// when even a buffer of mostValues overflowed, 0 without a GL context.
int DrawFittedFeedbackPass(VGLGraphWidget& graph, GLFeedbackPrinter& printer, int mostValues);
