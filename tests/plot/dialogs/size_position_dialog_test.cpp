/*
 * Exercises the size and position dialog on a real graph widget: text goes into the four limit
 * fields, Apply or OK is clicked, and the graph's offset and size are read back. The fields hold
 * minimum and maximum, while the graph reports offset and extent, so the size is max minus min.
 * The fixture records messages, which lets the tests tell an accepted entry from a refused one.
 */
#include "plot/graph_widget.h"
#include "plot/size_position_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace didevod::test;

class SizePositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph->resize(500, 400);
        dialog = std::make_unique<DlgSizePosition>(graph.get());
        dialog->SetLayer(graph->GetActiveLayer());
    }

    void Enter(const QString& hMin, const QString& hMax, const QString& vMin, const QString& vMax)
    {
        dialog->lnEditHMin->setText(hMin);
        dialog->lnEditHMax->setText(hMax);
        dialog->lnEditVMin->setText(vMin);
        dialog->lnEditVMax->setText(vMax);
    }

    // Members are built in this order and destroyed in reverse: the application must exist before
    // any widget, and the dialog goes before the graph it was given.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    std::unique_ptr<DlgSizePosition> dialog;
};

TEST_F(SizePositionTest, TheFieldsShowTheGraphAreaAndApplyPlacesIt)
{
    EXPECT_EQ(dialog->windowTitle(), "Graph Size and Position");
    EXPECT_EQ(dialog->lnEditHMin->text(), "15");
    EXPECT_EQ(dialog->lnEditHMax->text(), "85");
    EXPECT_EQ(dialog->lnEditVMin->text(), "20");
    EXPECT_EQ(dialog->lnEditVMax->text(), "90");

    // Horizontal 10 to 90 gives offset 10 and size 80; vertical 15 to 85 gives offset 15 and size
    // 70.
    Enter("10", "90", "15", "85");
    dialog->buttonApply->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(graph->GetGraphOffset(), VVector3D(10, 15, 0));
    EXPECT_EQ(graph->GetGraphSize(), VVector3D(80, 70, 0));

    Enter("-20", "120", "-20", "120");
    dialog->buttonApply->click();
    EXPECT_TRUE(messages.Texts().isEmpty()) << "values outside 0 to 100 are accepted";
    EXPECT_EQ(graph->GetGraphOffset(), VVector3D(-20, -20, 0));
    EXPECT_EQ(graph->GetGraphSize(), VVector3D(140, 140, 0));
}

TEST_F(SizePositionTest, RefusalsNameTheFieldAndLeaveTheGraphAlone)
{
    // A single field is at fault in the first four cases, and the relation within a pair in the
    // last two, where the max field is the one expected to take focus.
    const struct {
        QStringList values;
        QString message;
        QLineEdit* DlgSizePosition::*field;
    } cases[] = {
        {{"12.5", "90", "15", "85"}, "Please enter a valid number for Horizontal min.", &DlgSizePosition::lnEditHMin},
        {{"10", "1001", "15", "85"}, "Please enter a valid number for Horizontal max.", &DlgSizePosition::lnEditHMax},
        {{"10", "90", "x", "85"}, "Please enter a valid number for Vertical min.", &DlgSizePosition::lnEditVMin},
        {{"10", "90", "15", ""}, "Please enter a valid number for Vertical max.", &DlgSizePosition::lnEditVMax},
        {{"50", "50", "15", "85"}, "The horizontal max must be >= the horizontal min.", &DlgSizePosition::lnEditHMax},
        {{"10", "90", "60", "40"}, "The vertical max must be >= the vertical min.", &DlgSizePosition::lnEditVMax},
    };
    const VVector3D offset = graph->GetGraphOffset();
    const VVector3D size = graph->GetGraphSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Dropped so that the comparison below sees this case's message alone.
        messages.Clear();
        dialog->show();
        Enter(c.values[0], c.values[1], c.values[2], c.values[3]);
        dialog->buttonOk->click();
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(dialog->focusWidget(), (*dialog).*c.field);
        EXPECT_TRUE(dialog->isVisible()) << "OK keeps the dialog open after a refusal";
        EXPECT_EQ(graph->GetGraphOffset(), offset);
        EXPECT_EQ(graph->GetGraphSize(), size);
    }
    // The dialog is still open from the last refusal; corrected values must now close it as
    // accepted.
    Enter("10", "90", "15", "85");
    dialog->buttonOk->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

}  // namespace
