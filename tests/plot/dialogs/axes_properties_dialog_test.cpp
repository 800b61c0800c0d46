/*
 * Drives the axes properties dialog as a user would, by typing, clicking and answering its save
 * question, and then reads the result from the layer's axes. Edits stay in the dialog until Apply,
 * OK or a Yes to the save question writes them to the axis, and HasUnappliedChanges tells whether
 * any are pending. The dialog runner and help launcher are replaced so that nothing blocks and no
 * browser starts. A second fixture repeats the axis and title checks on a 3-D layer.
 */
#include "plot/axes_properties_dialog.h"
#include "plot/axis.h"
#include "plot/graph_text_box.h"
#include "plot/plot_data.h"
#include "plot/tick_label_formatter.h"
#include "tests/plot/dialogs/dialog_test_support.h"
#include "tests/plot/graph3d/graph3d_fixture.h"
#include "tests/plot/requested_termination.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace didevod::test;

// A graph with a line layer holding x 0 ... 10 and y 1 ... 1000, and the
// dialog opened on its x axis.
class AxesDialogTest : public ::testing::Test {
protected:
    // The plot is in the layer and the layer is rescaled before the dialog is set on the x axis,
    // so the dialog loads the finished range and data ends.
    void SetUp() override
    {
        graph->resize(600, 400);
        plot = new VPlotData("line", DoubleArray{0, 5, 10}, DoubleArray{1, 100, 1000}, graph.get());
        Layer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        Layer()->RescaleVisible();
        dialog = std::make_unique<DlgAxesProperties>(graph.get());
        dialog->SetLayerAndAxis(Layer(), 0);
    }

    // The runner and launcher are set through free functions and outlive the fixture, and the
    // tests' lambdas capture locals by reference, so both are cleared after each test.
    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        SetPlotHelpLauncher(nullptr);
    }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }
    AxisData& Data(int axis) const { return Layer()->GetAxis(axis)->GetAxisData(); }

    // Sends real key events, which make the field emit textEdited; setText does not. An empty text
    // leaves the field as Backspace left it, cleared.
    static void Retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Declared first, because the application object must exist before the widgets in the members
    // below are created.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    VPlotData* plot = nullptr;
    // Declared after the graph and so destroyed before it, as the dialog works on a layer of that
    // graph.
    std::unique_ptr<DlgAxesProperties> dialog;
};

TEST_F(AxesDialogTest, RefusedRangesNameTheirFieldAndLeaveTheAxisAlone)
{
    const struct {
        const char* min;
        const char* max;
        bool log;
        QString message;
        // The field expected to take the focus, as a pointer to a member of the dialog; null where
        // the refusal concerns the range and not one field.
        QLineEdit* DlgAxesProperties::*focused;
    } cases[] = {
        {"", "10", false, "Please enter a valid number for the minimum value.", &DlgAxesProperties::m_minValLnEdit},
        {"1", "-", false, "Please enter a valid number for the maximum value.", &DlgAxesProperties::m_maxValLnEdit},
        {"5", "5", false, "Maximum value must be greater than minimum value.", nullptr},
        {"-3", "0", true, "Plot maximum must be positive for a log plot.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.Clear();
        dialog->SetLayerAndAxis(Layer(), 0);
        // The range before the edits, to compare with after the refusal.
        const double min = Data(0).GetMin();
        const double max = Data(0).GetMax();
        (c.log ? dialog->m_logBtn : dialog->m_linearBtn)->click();
        dialog->m_minValLnEdit->setText(c.min);
        dialog->m_maxValLnEdit->setText(c.max);
        dialog->m_applyBtn->click();
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        if (c.focused != nullptr) {
            QLineEdit* field = (*dialog).*c.focused;
            EXPECT_EQ(dialog->focusWidget(), field);
            // The whole text is selected, so that typing replaces it. The case with "-" shows
            // this; with an empty field both sides are empty.
            EXPECT_EQ(field->selectedText(), field->text());
        }
        EXPECT_EQ(Data(0).GetMin(), min);
        EXPECT_EQ(Data(0).GetMax(), max);
        // Holds for the log case too: a refused Apply does not write the scale type either, though
        // the log button was clicked.
        EXPECT_EQ(Data(0).GetScaleType(), 0);
        EXPECT_TRUE(dialog->HasUnappliedChanges());
    }
}

// On a log scale a minimum of -1 passes without a message, whereas a maximum of 0 is refused. The
// typed -1 is not what the axis ends up with: its minimum is above 0, and the maximum is the typed
// 100.
TEST_F(AxesDialogTest, ALogAxisWithANegativeMinimumIsAcceptedAndDrawsItsTicks)
{
    dialog->SetLayerAndAxis(Layer(), 1);
    dialog->m_logBtn->click();
    Retype(dialog->m_minValLnEdit, "-1");
    Retype(dialog->m_maxValLnEdit, "100");
    dialog->m_applyBtn->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    const VAxis* y = Layer()->GetAxis(1);
    EXPECT_EQ(y->GetAxisData().GetScaleType(), 1);
    EXPECT_GT(y->GetAxisData().GetMin(), 0.0) << "the axis itself keeps a positive range";
    EXPECT_EQ(y->GetAxisData().GetMax(), 100.0);
    EXPECT_FALSE(y->ComputeTickMarks().isEmpty());
    EXPECT_FALSE(y->ComputeLabelPlacements().isEmpty());
    EXPECT_FALSE(dialog->HasUnappliedChanges());
}

TEST_F(AxesDialogTest, TypedEndsBecomeFixedAndDefaultsMakeThemAutomaticAgain)
{
    EXPECT_EQ(dialog->m_minDataLabel->text(), "Minimum data value = 0");
    EXPECT_EQ(dialog->m_maxDataLabel->text(), "Maximum data value = 10");
    Retype(dialog->m_minValLnEdit, "2");
    dialog->m_applyBtn->click();
    // Only the minimum was typed, so only that end becomes fixed; the maximum stays automatic.
    EXPECT_TRUE(Data(0).IsMinFixed());
    EXPECT_EQ(Data(0).GetFixedMin(), 2.0);
    EXPECT_EQ(Data(0).GetMin(), 2.0);
    EXPECT_FALSE(Data(0).IsMaxFixed());
    EXPECT_EQ(dialog->m_minValLnEdit->text(), "2");

    // Fills the fields with the ends of the data, 0 and 10. After the next Apply neither end is
    // fixed.
    dialog->m_defaultRangeBtn->click();
    EXPECT_EQ(dialog->m_minValLnEdit->text(), "0");
    EXPECT_EQ(dialog->m_maxValLnEdit->text(), "10");
    dialog->m_applyBtn->click();
    EXPECT_FALSE(Data(0).IsMinFixed());
    EXPECT_FALSE(Data(0).IsMaxFixed());
    // An automatic minimum may lie below the smallest data value, so this is not a test for
    // equality with 0.
    EXPECT_LE(Data(0).GetMin(), 0.0);
}

TEST_F(AxesDialogTest, ALayerWithoutPlotsHasNoDataAndNoDefaults)
{
    ASSERT_TRUE(Layer()->RemovePlot(plot, false, false, false, false, false, false, false));
    dialog->SetLayerAndAxis(Layer(), 0);
    EXPECT_EQ(dialog->m_minDataLabel->text(), "Minimum data value = <no data>");
    EXPECT_EQ(dialog->m_maxDataLabel->text(), "Maximum data value = <no data>");
    dialog->m_minValLnEdit->setText("3");
    dialog->m_maxValLnEdit->setText("4");
    // Without data there are no ends to fill in, so the typed 3 and 4 stay.
    dialog->m_defaultRangeBtn->click();
    EXPECT_EQ(dialog->m_minValLnEdit->text(), "3");
    EXPECT_EQ(dialog->m_maxValLnEdit->text(), "4");
}

TEST_F(AxesDialogTest, SwitchingAxesAfterAnEditAsksWhetherToSaveIt)
{
    const QString question = "Axes Properties | The settings for this axis have changed\n"
                             "Do you want to save the changes?";
    {
        // Each block has its own scripted answer; leaving the block clears the runner before the
        // next one sets its own.
        ScriptedQuestions answers(QMessageBox::Cancel);
        Retype(dialog->m_minValLnEdit, "3");
        dialog->m_yAxisRadioBtn->click();
        EXPECT_EQ(answers.Asked(), QStringList{question});
        EXPECT_EQ(dialog->GetAxisIndex(), 0);
        // The click checked the y button, so Cancel also has to put the check back on x.
        EXPECT_TRUE(dialog->m_xAxisRadioBtn->isChecked());
        EXPECT_EQ(dialog->m_minValLnEdit->text(), "3");
        EXPECT_TRUE(dialog->HasUnappliedChanges());
    }
    {
        ScriptedQuestions answers(QMessageBox::No);
        // The 3 typed in the block above is still pending, so this click asks again; No drops it
        // and moves on to the y axis.
        dialog->m_yAxisRadioBtn->click();
        EXPECT_EQ(dialog->GetAxisIndex(), 1);
        EXPECT_EQ(dialog->m_maxDataLabel->text(), "Maximum data value = 1000");
        EXPECT_FALSE(Data(0).IsMinFixed()) << "the edit is gone";
        EXPECT_FALSE(dialog->HasUnappliedChanges());
    }
    {
        ScriptedQuestions answers(QMessageBox::Yes);
        // Nothing is pending on the y axis now, so going back to x asks no question. The count of
        // one below is for the click after the field is emptied.
        dialog->m_xAxisRadioBtn->click();
        Retype(dialog->m_minValLnEdit, "");
        // Yes tries to apply the empty minimum, which is refused, and a failed apply stops the
        // switch.
        dialog->m_yAxisRadioBtn->click();
        EXPECT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(messages.Texts(), QStringList{"Please enter a valid number for the minimum value."});
        EXPECT_EQ(dialog->GetAxisIndex(), 0) << "a refused value keeps the axis";
        EXPECT_TRUE(dialog->m_xAxisRadioBtn->isChecked());

        Retype(dialog->m_minValLnEdit, "4");
        dialog->m_yAxisRadioBtn->click();
        EXPECT_EQ(dialog->GetAxisIndex(), 1);
        EXPECT_EQ(Data(0).GetFixedMin(), 4.0) << "Yes applied the x axis first";
    }
}

// A termination request while the save question is open: whatever the
// user then answers, the edit is neither applied nor dropped, and the axis
// stays, as Cancel keeps them.
TEST_F(AxesDialogTest, OnceTheProgramIsAskedToEndTheSaveQuestionKeepsTheEdit)
{
    // Typed once for all three rounds: each round must leave the edit pending, or the next click
    // would ask nothing and the count would be 0.
    Retype(dialog->m_minValLnEdit, "3");
    for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        SCOPED_TRACE(answer);
        // Lives for one round, so the request is gone before the next answer is tried.
        std::optional<RequestedTermination> request;
        int asked = 0;
        SetPlotDialogRunner([&](QDialog&) {
            ++asked;
            // Made while the question is open, before its answer is returned, so the dialog has to
            // look for the request after the question ends.
            request.emplace();
            return int(answer);
        });
        dialog->m_yAxisRadioBtn->click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog->GetAxisIndex(), 0);
        EXPECT_TRUE(dialog->m_xAxisRadioBtn->isChecked());
        EXPECT_EQ(dialog->m_minValLnEdit->text(), "3");
        EXPECT_TRUE(dialog->HasUnappliedChanges());
        EXPECT_FALSE(Data(0).IsMinFixed()) << "nothing applied";
    }
}

TEST_F(AxesDialogTest, ATickLabelEditAloneAppliesWithoutTheRange)
{
    Data(0).SetMinFixed(true);
    Data(0).SetFixedMin(-7.0);
    dialog->SetLayerAndAxis(Layer(), 0);
    {
        // With its signals blocked the field does not tell the dialog of this change, so the range
        // does not count as edited. The text is no number, so a validation of the range would give
        // a message.
        const QSignalBlocker quiet(dialog->m_minValLnEdit);
        dialog->m_minValLnEdit->setText("not checked");
    }
    dialog->m_mainTabWgt->setCurrentIndex(2);
    dialog->m_styleCombo->setFocus();
    // A key press steps the combo from entry 0 to 1 as a user does.
    QTest::keyClick(dialog->m_styleCombo, Qt::Key_Down);
    ASSERT_EQ(dialog->m_styleCombo->currentIndex(), 1);
    dialog->m_applyBtn->click();
    EXPECT_TRUE(messages.Texts().isEmpty()) << "the range is not validated";
    EXPECT_EQ(Layer()->GetAxis(0)->GetFormatter()->GetStyle(), 1);
    EXPECT_EQ(Layer()->GetAxis(1)->GetFormatter()->GetStyle(), 0);
    EXPECT_EQ(Data(0).GetFixedMin(), -7.0);

    // From here the style goes to both axes: the step from 1 to 2 reaches y, which had kept 0
    // while the box was off.
    dialog->m_applyToAllCheckBox->click();
    QTest::keyClick(dialog->m_styleCombo, Qt::Key_Down);
    dialog->m_applyBtn->click();
    EXPECT_EQ(Layer()->GetAxis(0)->GetFormatter()->GetStyle(), 2);
    EXPECT_EQ(Layer()->GetAxis(1)->GetFormatter()->GetStyle(), 2);
    EXPECT_EQ(Layer()->GetAxis(2), nullptr) << "a 2-D layer has only x and y";
}

TEST_F(AxesDialogTest, TwoDimensionalLayersOfferPositionsAndNoZAxis)
{
    // The dialog is never shown in this test, so isVisible would be false for all its widgets;
    // isHidden tells which were hidden on purpose.
    EXPECT_TRUE(dialog->m_zAxisRadioBtn->isHidden());
    EXPECT_FALSE(dialog->m_axisPositionGroupBox->isHidden());
    EXPECT_EQ(dialog->m_rangeGrpBox->title(), "Axis Range:");
    const struct {
        int axis;
        QStringList texts;
    } cases[] = {{0, {"Top and Bottom", "Bottom", "Top"}}, {1, {"Left and Right", "Left", "Right"}}};
    // The same three buttons serve both axes and take their texts from the axis being edited.
    for (const auto& c : cases) {
        dialog->SetLayerAndAxis(Layer(), c.axis);
        EXPECT_EQ((QStringList{dialog->m_bothBtn->text(), dialog->m_bottomLeftBtn->text(),
                               dialog->m_topRightBtn->text()}),
                  c.texts);
    }
    // The last case left the dialog on the y axis, so this button reads "Right" and the position
    // is read from axis 1.
    dialog->m_topRightBtn->click();
    dialog->m_applyBtn->click();
    EXPECT_EQ(Layer()->GetAxis(1)->GetPosition(), 8);
    dialog->m_bothBtn->click();
    dialog->m_applyBtn->click();
    EXPECT_EQ(Layer()->GetAxis(1)->GetPosition(), 11);
}

TEST_F(AxesDialogTest, TickFieldsFollowTheScaleType)
{
    // Turning the default off opens the spacing field for typing; the typed 2.5 then becomes a
    // fixed spacing.
    dialog->m_defaultMajTickCheckBox->setChecked(false);
    Retype(dialog->m_majorTickLineEdit, "2.5");
    Retype(dialog->m_numMinorTicksLineEdit, "4");
    dialog->m_applyBtn->click();
    EXPECT_TRUE(Data(0).IsFixedTickSpacing());
    EXPECT_EQ(Data(0).GetMajorTickSpacing(), 2.5);
    EXPECT_EQ(Data(0).GetNumMinorTicks(), 4);

    dialog->SetLayerAndAxis(Layer(), 1);
    dialog->m_logBtn->click();
    Retype(dialog->m_minValLnEdit, "1");
    dialog->m_applyBtn->click();
    ASSERT_EQ(Data(1).GetScaleType(), 1);
    // Read after the switch to log, to show below that the field is disabled but not emptied.
    const QString minorBefore = dialog->m_numMinorTicksLineEdit->text();
    EXPECT_FALSE(dialog->m_majorTickLineEdit->isEnabled());
    EXPECT_FALSE(dialog->m_defaultMajTickCheckBox->isEnabled());
    EXPECT_FALSE(dialog->m_numMinorTicksLineEdit->isEnabled());
    EXPECT_EQ(dialog->m_numMinorTicksLineEdit->text(), minorBefore) << "contents are kept";

    dialog->SetLayerAndAxis(Layer(), 0);
    // Back on the linear x axis, the default drops the fixed 2.5 and leaves the spacing field
    // empty and disabled.
    dialog->m_defaultMajTickCheckBox->setChecked(true);
    dialog->m_applyBtn->click();
    EXPECT_FALSE(Data(0).IsFixedTickSpacing());
    EXPECT_TRUE(dialog->m_majorTickLineEdit->text().isEmpty());
    EXPECT_FALSE(dialog->m_majorTickLineEdit->isEnabled());
}

TEST_F(AxesDialogTest, CancelKeepsWhatApplyWroteAndOkClosesOnlyOnSuccess)
{
    dialog->show();
    Retype(dialog->m_maxValLnEdit, "8");
    dialog->m_applyBtn->click();
    Retype(dialog->m_maxValLnEdit, "9");
    // Cancel drops only what came after the last Apply: the 9 is lost, the 8 already written
    // stays.
    dialog->m_cancelBtn->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Data(0).GetFixedMax(), 8.0);

    dialog->SetLayerAndAxis(Layer(), 0);
    dialog->show();
    // A maximum of -100 lies below the minimum, so OK is refused and the dialog must not close.
    Retype(dialog->m_maxValLnEdit, "-100");
    dialog->m_okBtn->click();
    EXPECT_TRUE(dialog->isVisible()) << "a refusal keeps the dialog open";
    Retype(dialog->m_maxValLnEdit, "9");
    dialog->m_okBtn->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Data(0).GetFixedMax(), 9.0);
}

TEST_F(AxesDialogTest, HelpShowsTheDialogsPageOfTheHelpFolder)
{
    QStringList shown;
    SetPlotHelpLauncher([&shown](const QString& url, QWidget*) { shown.append(url); });
    // With no help folder set the launcher is not called at all.
    VGLGraphWidget::SetPlotHelpPath(QString());
    dialog->m_helpBtn->click();
    EXPECT_TRUE(shown.isEmpty());
    VGLGraphWidget::SetPlotHelpPath("/opt/manual/html");
    dialog->m_helpBtn->click();
    EXPECT_EQ(shown, QStringList{"/opt/manual/html/VeltarPlot/dialogs/axes_properties.html"});
    // The help path is static and TearDown does not reset it, so the test does.
    VGLGraphWidget::SetPlotHelpPath(QString());
}

class AxesDialog3DTest : public ::testing::Test, public Graph3DFixture {};

TEST_F(AxesDialog3DTest, TheZAxisIsOfferedAndItsTitleIsItsOwn)
{
    AddSurface(MakeGridRegion(3, 0, 1, 0, 1, Paraboloid));
    DlgAxesProperties dialog(graph.get());
    dialog.SetLayerAndAxis(Layer(), 2);
    EXPECT_FALSE(dialog.m_zAxisRadioBtn->isHidden());
    EXPECT_TRUE(dialog.m_axisPositionGroupBox->isHidden());
    EXPECT_TRUE(dialog.m_zAxisRadioBtn->isChecked());

    // The y and z titles are set to opposite states, so reading the wrong one would show in the
    // check box.
    Layer()->ShowAxisTitle(VGraphTextBox::YAxisTitle, true);
    Layer()->ShowAxisTitle(VGraphTextBox::ZAxisTitle, false);
    dialog.SetLayerAndAxis(Layer(), 2);
    EXPECT_FALSE(dialog.m_titleVisChkBox->isChecked()) << "the z title, not the y title";

    const int position = Layer()->GetAxis(2)->GetPosition();
    dialog.m_titleVisChkBox->setChecked(true);
    // setChecked emits no clicked signal, so the test reports the edit itself before applying.
    dialog.SettingsChanged();
    ASSERT_TRUE(dialog.ApplyAxisSettings());
    EXPECT_TRUE(Layer()->IsTextBoxShown(VGraphTextBox::ZAxisTitle));
    dialog.m_titleVisChkBox->setChecked(false);
    ASSERT_TRUE(dialog.ApplyAxisSettings());
    EXPECT_FALSE(Layer()->IsTextBoxShown(VGraphTextBox::ZAxisTitle));
    EXPECT_TRUE(Layer()->IsTextBoxShown(VGraphTextBox::YAxisTitle)) << "the y title stays";
    EXPECT_EQ(Layer()->GetAxis(2)->GetPosition(), position) << "3-D axes keep their position";
}

}  // namespace
