// The line graph drawn on a virtual screen: curves, the missing point's
// break, axes, tick labels and the title, checked by pixel probes.

#include "plot/axis.h"
#include "plot/gl_feedback_printer.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDir>

#include <GL/gl.h>

#include <vector>

namespace {

using namespace didevod::test;

class LineGraphDrawing : public LineGraphFixture {};

TEST_F(LineGraphDrawing, ShowsCurvesAxesLabelsAndTitleWhereTheyBelong)
{
    ASSERT_DOUBLE_EQ(Layer()->GetAxis(0)->GetAxisData().GetMin(), -2.5);
    ASSERT_DOUBLE_EQ(Layer()->GetAxis(1)->GetAxisData().GetMax(), 12.5);
    graph->SetTitle("Test");
    const QImage image = Grab();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_render_lines.png"));
    ASSERT_EQ(image.size(), QSize(kGraphPixels, kGraphPixels));

    EXPECT_TRUE(AnyNear(image, 153, 227, 2, IsBlack)) << "up at x = 2.5";
    EXPECT_TRUE(AnyNear(image, 153, 133, 2, IsRed)) << "down at x = 2.5";
    EXPECT_FALSE(AnyNear(image, 256, 236, 3, IsRed)) << "down is broken at its missing point";

    // The axis lines: one of the rows around y = 320 and one of the columns
    // around x = 60 black from end to end.
    auto blackRow = [&image](int row) { return WholeRow(image, row, 64, 336, IsBlack); };
    auto blackColumn = [&image](int column) { return WholeColumn(image, column, 44, 316, IsBlack); };
    EXPECT_TRUE(blackRow(319) || blackRow(320) || blackRow(321));
    EXPECT_TRUE(blackColumn(59) || blackColumn(60) || blackColumn(61));

    // Labels 0, 5 and 10 under their ticks; -5 would lie outside the box.
    for (int column : {107, 200, 293}) {
        EXPECT_GT(InkInside(image, QRect(QPoint(column - 8, 322), QPoint(column + 8, 345))), 0) << column;
    }
    EXPECT_EQ(InkInside(image, QRect(QPoint(3, 322), QPoint(23, 345))), 0);
    EXPECT_GT(InkInside(image, QRect(QPoint(60, 0), QPoint(340, 38))), 0) << "the title";
}

}  // namespace

namespace {

using namespace didevod::test;

// Records what a feedback pass tells the printer.
class RecordingPrinter : public GLFeedbackPrinter {
public:
    explicit RecordingPrinter(QWidget* widget) : GLFeedbackPrinter(0, widget) {}
    void MarkLine(int id, float, int, int) override { lineIds.append(id); }
    void MarkText(double, double, double, int, const QString& text, const QFont&, bool, int, int) override
    {
        texts.append(text);
    }

    QList<int> lineIds;
    QStringList texts;
};

GLint CurrentRenderMode()
{
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode;
}

TEST_F(LineGraphDrawing, AFeedbackPassMarksCurvesAxesAndLabelsAndEndsInRenderMode)
{
    RecordingPrinter printer(graph.get());
    graph->SetFeedbackPrinter(&printer);
    graph->makeCurrent();
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    EXPECT_GT(graph->RenderFeedback(), 0);
    EXPECT_EQ(CurrentRenderMode(), GL_RENDER);
    EXPECT_EQ(graph->GetDrawMode(), kDrawRender);
    for (int id : {up->GetId(), down->GetId(), -1, -2}) {
        EXPECT_TRUE(printer.lineIds.contains(id)) << id;
    }
    for (const char* label : {"0", "5", "10"}) {
        EXPECT_TRUE(printer.texts.contains(label)) << label;
    }

    // A buffer too small for the pass overflows; the mode is still restored.
    std::vector<GLfloat> tiny(16);
    graph->makeCurrent();
    glFeedbackBuffer(GLsizei(tiny.size()), GL_3D_COLOR, tiny.data());
    EXPECT_LT(graph->RenderFeedback(), 0);
    EXPECT_EQ(CurrentRenderMode(), GL_RENDER);
    graph->SetFeedbackPrinter(nullptr);
}

TEST_F(LineGraphDrawing, AGrabbedGraphImageHoldsThePlotsAlone)
{
    const QImage image = graph->GrabGraphImage();
    ASSERT_EQ(image.size(), QSize(kGraphPixels, kGraphPixels));
    EXPECT_TRUE(AnyNear(image, 153, 227, 2, IsBlack));
    EXPECT_TRUE(AnyNear(image, 153, 133, 2, IsRed));
    EXPECT_EQ(InkInside(image, QRect(QPoint(64, 318), QPoint(336, 322))), 0) << "no x axis";
    EXPECT_EQ(InkInside(image, QRect(QPoint(90, 322), QPoint(310, 345))), 0) << "no tick labels";
}

}  // namespace
