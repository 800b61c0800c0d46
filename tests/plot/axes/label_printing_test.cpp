/*
 * Checks how an axis hands its tick labels to a printer during a feedback pass. A printer subclass
 * keeps the arguments of the text calls in a list. The fixture hooks it into the graph, the tests
 * begin a text pass and let an axis draw, and the list is then compared with the expected numbers,
 * texts, alignments and positions. The pass has to begin before the labels are drawn, because its
 * mode decides where they go.
 */
#include "plot/gl_feedback_printer.h"
#include "plot/gl_text_service.h"
#include "plot/tick_label_formatter.h"
#include "tests/plot/axes/axes_fixture.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace {

using didevod::test::AxesFixture;
using didevod::test::LayerKind;

// The text markers a feedback pass leaves with the printer.
class RecordingPrinter : public GLFeedbackPrinter {
public:
    struct Text {
        double x;
        double y;
        int id;
        QString text;
        int alignment;
    };

    RecordingPrinter() : GLFeedbackPrinter(0, nullptr) {}

    void MarkText(double x, double y, double, int id, const QString& text, const QFont&, bool, int a, int) override
    {
        texts.push_back({x, y, id, text, a});
    }

    std::vector<Text> texts;
};

struct AlignmentCase {
    int axis;
    int position;
    int alignment;
};

class LabelPrinting : public AxesFixture {
public:
    LabelPrinting()
    {
        UseLayer(LayerKind::Contour, 0, 7);
        graph->SetDrawMode(kDrawFeedback);
        graph->SetFeedbackPrinter(&printer);
    }

    // The printer is a member of this class while the graph belongs to the base, which is
    // destroyed later, so the graph must drop its pointer first.
    ~LabelPrinting() override { graph->SetFeedbackPrinter(nullptr); }

    RecordingPrinter printer;
    const double scale = 100.0 / 70.0;
};

TEST_F(LabelPrinting, LabelsOfAFeedbackPassBecomeNumberedTextMarkers)
{
    const std::vector<AlignmentCase> cases = {{0, 4, 0}, {0, 1, 1}, {1, 11, 7}, {1, 8, 8}};
    for (const AlignmentCase& c : cases) {
        VAxis* axis = Layer()->GetAxis(c.axis);
        axis->SetPosition(c.position);
        printer.texts.clear();
        // The first marker takes the number after the count set here, hence 11 for the first of
        // the four labels 0, 2, 4 and 6 on a range of 0 to 7.
        VGLGraphWidget::SetFeedbackTextCount(10);
        graph->GetTextService().BeginPass(kDrawFeedback, &printer);
        axis->DrawTickLabels(scale, scale);

        ASSERT_EQ(printer.texts.size(), 4u) << c.position;
        const double line = axis->TickLabelLine("0", scale, scale);
        const QFontMetrics metrics(axis->GetFormatter()->GetFont());
        for (int i = 0; i < 4; ++i) {
            const RecordingPrinter::Text& text = printer.texts[i];
            EXPECT_EQ(text.id, 11 + i);
            EXPECT_EQ(text.text, QString::number(2 * i));
            EXPECT_EQ(text.alignment, c.alignment) << c.position;
            if (c.axis == 0) {
                EXPECT_DOUBLE_EQ(text.y, line) << c.position;
            } else {
                // Right-aligned: every label ends on the line.
                const double width = std::max(10, metrics.horizontalAdvance(text.text)) / double(kWidth) * scale;
                EXPECT_NEAR(text.x + width, line, 1e-12) << c.position;
            }
        }
    }
    // With a printer taking the markers, nothing may be left waiting in the text queue.
    EXPECT_TRUE(graph->GetTextService().GetQueue().isEmpty());
}

TEST_F(LabelPrinting, PickingAndHiddenLabelsDrawNoText)
{
    graph->GetTextService().BeginPass(kDrawSelect, &printer);
    X()->DrawTickLabels(scale, scale);
    EXPECT_TRUE(printer.texts.empty());
    EXPECT_TRUE(graph->GetTextService().GetQueue().isEmpty());

    // Labels need both switches on: hiding either the labels or the ticks is enough to silence
    // them, even in a pass that does print.
    graph->GetTextService().BeginPass(kDrawFeedback, &printer);
    X()->SetLabelsShown(false);
    X()->DrawTickLabels(scale, scale);
    X()->SetLabelsShown(true);
    X()->SetTicksShown(false);
    X()->DrawTickLabels(scale, scale);
    EXPECT_TRUE(printer.texts.empty());
}

}  // namespace
