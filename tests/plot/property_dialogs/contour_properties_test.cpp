// "Contour Plot Properties": shared settings and "Undefined", the limits of
// each shading, Defaults, the refusals, the save question and the plot the
// dialog opens on.

#include "plot/contour_properties_dialog.h"
#include "plot/plot_list_items.h"
#include "tests/plot/property_dialogs/dialog_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace didevod::test {
namespace {

// Drives the contour properties dialog through its widgets, on the fixture's graph with the two
// contour plots "nodes" and "cells", and checks both what the dialog shows and what reaches the
// plots. Each test opens the dialog with nothing picked, selects rows of the plot tree or loads
// one plot, edits fields, then presses Apply, OK or Defaults. Plot settings made directly must
// come before the pick or SetupForPlot that loads them into the fields. Refusals arrive through
// the recorded messages, and question boxes get the fixture's preset answer.
struct Limits {
    double min;
    double max;
};

// These are the limits the colours are mapped to, not the extremes of the plot's values: once "5"
// to "5" has been accepted, both ends read 5. GetDataRange takes the maximum before the minimum,
// the reverse of the order of the fields in Limits.
Limits PlottedRange(const VContourPlot* plot, unsigned mode)
{
    Limits limits{0, 0};
    plot->GetDataRange(mode, limits.max, limits.min);
    return limits;
}

class ContourProperties : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base class builds the graph and its plots, so it has to run before the dialog is
        // opened on that graph.
        DialogFixture::SetUp();
        dialog = ShowContourPropertiesDialog(graph.get(), nullptr);
    }

    // Searches layer rows as well as plot rows and answers the first whose text matches, or null.
    // Pick and ClickRow use the result unchecked, so they may only be given texts that are in the
    // tree.
    QTreeWidgetItem* Row(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(dialog->m_lstViewPlots); *it != nullptr; ++it) {
            if ((*it)->text(0) == text) {
                return *it;
            }
        }
        return nullptr;
    }

    // Replaces the selection, whereas ClickRow adds a row to it or takes it away.
    void Pick(const QStringList& texts)
    {
        dialog->m_lstViewPlots->clearSelection();
        for (const QString& text : texts) {
            Row(text)->setSelected(true);
        }
    }

    // The texts come in tree order, so with both plots picked "cells" precedes "nodes", whatever
    // order they were picked in.
    QStringList PickedTexts() const
    {
        QStringList texts;
        for (const QTreeWidgetItem* row : PickedPlotRows(dialog->m_lstViewPlots)) {
            texts.append(row->text(0));
        }
        return texts;
    }

    // A click on a row of the tree, which toggles it.
    void ClickRow(const QString& text)
    {
        dialog->m_lstViewPlots->setCurrentItem(Row(text), 0, QItemSelectionModel::Toggle);
    }

    QStringList LimitTexts() const
    {
        return {dialog->m_lnEditMin->text(), dialog->m_lnEditMax->text(), dialog->lblDataMin->text(),
                dialog->lblDataMax->text()};
    }

    // The same object serves the graph throughout a test: showing the dialog again for that graph
    // returns this pointer.
    DlgContourProperties* dialog = nullptr;
};

TEST_F(ContourProperties, ListsEachLayersContourPlotsAndTheShownColourMaps)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgContourProperties"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Contour Plot Properties"));
    QTreeWidget* tree = dialog->m_lstViewPlots;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    const QTreeWidgetItem* contourLayer = tree->topLevelItem(2);
    ASSERT_EQ(contourLayer->childCount(), 2);
    EXPECT_EQ(contourLayer->child(0)->text(0), QStringLiteral("cells")) << "each new row is placed first";
    EXPECT_EQ(contourLayer->child(1)->text(0), QStringLiteral("nodes"));
    EXPECT_EQ(dialog->m_cmbBoxColorBars->itemText(0), QStringLiteral("Undefined"));
    EXPECT_EQ(dialog->m_cmbBoxColorBars->itemText(1), QStringLiteral("Default"));
    EXPECT_EQ(dialog->m_cmbBoxColorBars->itemText(16), QStringLiteral("Winter"));
    EXPECT_EQ(LimitTexts(), (QStringList{"", "", "<no data>", "<no data>"})) << "nothing picked";
}

// Where the picked plots differ, the colour map reads "Undefined", while shading and wire frame
// fall back to smooth and ticked. Applying therefore leaves each plot its own map but does
// overwrite the other two settings.
TEST_F(ContourProperties, MixedPlotsShowUndefinedSmoothAndWireFrameAndApplyKeepsTheirMaps)
{
    cells->SetShadeModel(VContourPlot::kFlat);
    nodes->SetMeshShown(false);
    Pick({"nodes"});
    EXPECT_EQ(dialog->m_cmbBoxColorBars->currentText(), QStringLiteral("Default"));
    EXPECT_FALSE(dialog->m_ckBoxFrame->isChecked());
    Pick({"nodes", "cells"});
    EXPECT_EQ(dialog->m_cmbBoxColorBars->currentText(), QStringLiteral("Undefined"));
    EXPECT_TRUE(dialog->m_radioButtonSmooth->isChecked());
    EXPECT_TRUE(dialog->m_ckBoxFrame->isChecked());
    // Showing mixed settings must not count as an edit in itself.
    EXPECT_FALSE(dialog->HasUnappliedChanges());

    dialog->m_reverseColorBarChkBox->click();
    dialog->m_buttonApply->click();
    EXPECT_EQ(nodes->GetColorMapId(), GetColorBarId("Default"));
    EXPECT_EQ(cells->GetColorMapId(), GetColorBarId("Jet"));
    EXPECT_TRUE(nodes->IsReversedColors());
    EXPECT_TRUE(cells->IsReversedColors());
    EXPECT_EQ(cells->GetShadeModel(), VContourPlot::kSmooth) << "the shown shading is applied";
    EXPECT_TRUE(nodes->IsMeshShown()) << "the wire frame shown ticked is applied";

    dialog->m_cmbBoxColorBars->setCurrentIndex(dialog->m_cmbBoxColorBars->findText("Hot"));
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test sends it by hand.
    emit dialog->m_cmbBoxColorBars->activated(dialog->m_cmbBoxColorBars->currentIndex());
    dialog->m_buttonApply->click();
    EXPECT_EQ(nodes->GetColorMapId(), GetColorBarId("Hot"));
    EXPECT_EQ(cells->GetColorMapId(), GetColorBarId("Hot"));
}

TEST_F(ContourProperties, EachShadingShowsTheOverallLimitsAndDataRangeOfThePickedPlots)
{
    // nodes: node values 1 to 6, cell values 3 and 4 (the mean of each
    // cell's corners); cells: cell values 2 and 4.
    nodes->SetValueRange(VContourPlot::kSmooth, 5.5, 1.5, false);
    // Only the flat limits of "cells" are narrowed, and above only the smooth limits of "nodes",
    // so each shading has one plot with set limits and one without.
    cells->SetValueRange(VContourPlot::kFlat, 3.5, 2.5, false);
    Pick({"nodes", "cells"});
    EXPECT_EQ(LimitTexts(), (QStringList{"1.5", "5.5", "1", "6"})) << "smooth";
    dialog->m_shadingGroup->button(1)->click();
    // In flat shading "nodes" counts with its cell means, (1 + 2 + 5 + 4) / 4 = 3 and (2 + 3 + 6 +
    // 5) / 4 = 4. Joined with the limits 2.5 to 3.5 of "cells" that gives 2.5 to 4, and joined
    // with its values 2 and 4 the data range is 2 to 4.
    EXPECT_EQ(LimitTexts(), (QStringList{"2.5", "4", "2", "4"})) << "flat";
    EXPECT_TRUE(dialog->HasUnappliedChanges()) << "a click in the shading group is a change";
}

TEST_F(ContourProperties, DefaultsMapsExactlyTheDataRangeInBothShadings)
{
    auto* fine = Quads("fine", "Default", DoubleArray{0.1234567891, 1, 2, 3, 4, 5.9876543219});
    layer3->AddContourPlot(fine, false, false, false);
    fine->SetValueRange(VContourPlot::kSmooth, 4, 2, false);
    dialog->SetupForPlot(fine);
    EXPECT_EQ(LimitTexts(), (QStringList{"2", "4", "0.123457", "5.98765"}));
    dialog->m_buttonDefaults->click();
    EXPECT_EQ(dialog->m_lnEditMin->text(), QStringLiteral("0.123457"));
    dialog->m_buttonApply->click();
    for (unsigned mode : {VContourPlot::kSmooth, VContourPlot::kFlat}) {
        EXPECT_EQ(PlottedRange(fine, mode).min, 0.1234567891) << mode;
        EXPECT_EQ(PlottedRange(fine, mode).max, 5.9876543219) << mode;
    }
}

TEST_F(ContourProperties, RefusesLimitsThatCannotBeMapped)
{
    // Equal limits are accepted, and a minimum above the maximum is not. With a log scale the
    // maximum itself must be positive, so 0 is refused. An empty message marks the accepted row.
    const struct {
        const char* min;
        const char* max;
        bool log;
        QString message;
    } cases[] = {
        {"5", "5", false, ""},
        {"6", "5", false, "Maximum value must be greater than minimum value."},
        {"-1", "0", true, "Cannot plot with a log scale: max value <= 0."},
        {"", "5", false, "Please enter a valid number for the minimum value."},
        {"1", "", false, "Please enter a valid number for the maximum value."},
    };
    for (const auto& row : cases) {
        // An accepted row leaves its limits on the plot, so every row starts again from 1 to 6 on
        // a linear scale. This comes before SetupForPlot, which loads the fields from the plot.
        nodes->SetValueRange(VContourPlot::kSmooth, 6, 1, false);
        nodes->SetLogScale(false);
        dialog->SetupForPlot(nodes);
        messages.Clear();
        dialog->m_logValuesCheckBox->setChecked(row.log);
        dialog->m_lnEditMin->setText(QString::fromLatin1(row.min));
        dialog->m_lnEditMax->setText(QString::fromLatin1(row.max));
        dialog->m_buttonOk->click();
        const std::string context = std::string(row.min) + " to " + row.max;
        if (row.message.isEmpty()) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << context;
            EXPECT_EQ(PlottedRange(nodes, VContourPlot::kSmooth).min, 5.0) << context;
            EXPECT_EQ(PlottedRange(nodes, VContourPlot::kSmooth).max, 5.0) << context;
            EXPECT_FALSE(dialog->isVisible()) << context;
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{row.message}) << context;
            EXPECT_EQ(PlottedRange(nodes, VContourPlot::kSmooth).min, 1.0) << context;
            EXPECT_EQ(PlottedRange(nodes, VContourPlot::kSmooth).max, 6.0) << context;
            EXPECT_TRUE(dialog->isVisible()) << context << ": a refusal keeps the dialog open";
            EXPECT_TRUE(dialog->HasUnappliedChanges()) << context;
        }
        // An accepted OK has hidden the dialog, and the next row expects it visible after a
        // refusal.
        dialog->show();
    }
}

TEST_F(ContourProperties, PickingAnotherPlotAfterAnEditAsksWhetherToSave)
{
    // Yes saves 2 and lets the click add "cells"; No drops the edit and lets the click through;
    // Cancel undoes the click and keeps the edit. Yes with 7 fails against the maximum 6, so it
    // ends like Cancel, with the plot's minimum still 1.
    const struct {
        const char* min;
        int answer;
        QStringList pickedAfter;
        double nodesMin;
    } cases[] = {
        {"2", QMessageBox::Yes, {"cells", "nodes"}, 2},
        {"7", QMessageBox::Yes, {"nodes"}, 1},  // above the maximum: refused, the edit stays
        {"2", QMessageBox::No, {"cells", "nodes"}, 1},
        {"2", QMessageBox::Cancel, {"nodes"}, 1},
    };
    for (const auto& row : cases) {
        nodes->SetValueRange(VContourPlot::kSmooth, 6, 1, false);
        dialog->SetupForPlot(nodes);
        dialog->m_lnEditMin->setText(QString::fromLatin1(row.min));
        // Cleared after the plot is loaded, so that the comparison below demands exactly one
        // question from the click. The titles pile up over the rows, which is why only the last is
        // checked.
        askedTexts.clear();
        answer = row.answer;
        ClickRow("cells");
        const std::string context = std::string(row.min) + " answered " + std::to_string(row.answer);
        EXPECT_EQ(askedTexts, QStringList{"The settings for this plot have changed\nDo you want to save the changes?"})
            << context;
        EXPECT_EQ(askedTitles.last(), QStringLiteral("Contour Properties"));
        EXPECT_EQ(PickedTexts(), row.pickedAfter) << context;
        EXPECT_EQ(PlottedRange(nodes, VContourPlot::kSmooth).min, row.nodesMin) << context;
        if (row.pickedAfter == QStringList{"nodes"}) {
            EXPECT_EQ(dialog->m_lnEditMin->text(), QString::fromLatin1(row.min)) << context;
        }
    }
}

TEST_F(ContourProperties, OpensOnTheGraphsOnlyContourPlot)
{
    EXPECT_EQ(SoleContourPlot(graph.get()), nullptr) << "two contour plots";
    graph->DeletePlot(cells, false, false, false);
    ASSERT_EQ(SoleContourPlot(graph.get()), nodes);
    DlgContourProperties* shown = ShowContourPropertiesDialog(graph.get(), SoleContourPlot(graph.get()));
    EXPECT_EQ(shown, dialog) << "made once per graph";
    EXPECT_EQ(PickedTexts(), QStringList{"nodes"});
    EXPECT_EQ(dialog->m_cmbBoxColorBars->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(LimitTexts(), (QStringList{"1", "6", "1", "6"}));
    EXPECT_TRUE(dialog->m_radioButtonFlat->isEnabled());

    // A graph without contour plots gives null too, just as one with two does.
    VGLGraphWidget lines(nullptr, "X", "Y", "Z", 1, "lines");
    EXPECT_EQ(SoleContourPlot(&lines), nullptr);
}

TEST_F(ContourProperties, ApplySkipsAPlotDeletedWhileTheDialogIsOpen)
{
    Pick({"nodes", "cells"});
    dialog->m_reverseColorBarChkBox->click();
    // The row of "cells" was picked when its plot went away, so Apply has to pass over it and
    // still reach "nodes". The test must not use the cells pointer from here on.
    graph->DeletePlot(cells, false, false, false);
    dialog->m_buttonApply->click();
    EXPECT_TRUE(nodes->IsReversedColors());
}

}  // namespace
}  // namespace didevod::test
