#include "plot/gl_feedback_printer.h"

GLFeedbackPrinter::GLFeedbackPrinter(int bufferSize, QWidget* widget) : widget_(widget), bufferSize_(bufferSize) {}

GLFeedbackPrinter::~GLFeedbackPrinter() = default;

void GLFeedbackPrinter::MarkLine(int, float, int, int) {}

void GLFeedbackPrinter::MarkPoint(int, int, int) {}

void GLFeedbackPrinter::MarkText(double, double, double, int, const QString&, const QFont&, bool, int, int) {}
