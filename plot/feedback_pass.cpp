#include "plot/feedback_pass.h"

#include "plot/gl_feedback_printer.h"
#include "plot/graph_widget.h"

#include <algorithm>

namespace {

constexpr int kBufferGrowth = 8;

// One pass into the printer's buffer as it is now; its count stored.
int DrawPass(VGLGraphWidget& graph, GLFeedbackPrinter& printer)
{
    // Text ids restart with each pass, so that a pass drawn again names
    // its texts as the first did.
    VGLGraphWidget::SetFeedbackTextCount(0);
    graph.SetFeedbackPrinter(&printer);
    const int count = graph.RenderFeedback();
    graph.SetFeedbackPrinter(nullptr);
    printer.SetCount(count);
    return count;
}

}  // namespace

int DrawFittedFeedbackPass(VGLGraphWidget& graph, GLFeedbackPrinter& printer, int mostValues)
{
    printer.SetBufferSize(std::min(kFirstFeedbackBufferSize, mostValues));
    int count = DrawPass(graph, printer);
    while (count < 0 && printer.GetBufferSize() < mostValues) {
        const long long grown = static_cast<long long>(printer.GetBufferSize()) * kBufferGrowth;
        printer.SetBufferSize(static_cast<int>(std::min<long long>(grown, mostValues)));
        count = DrawPass(graph, printer);
    }
    return count;
}
