// "Edit Layers": the plots of a layer and their order, offsets, the save
// question when switching layers, new layers and shared axes; and the
// "Layers" selection dialog.

#include "plot/axis.h"
#include "plot/axis_data.h"
#include "plot/graph_text_box.h"
#include "plot/layer_dialogs.h"
#include "tests/plot/property_dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace didevod::test {
namespace {

// Rows come back from top to bottom, so comparing the result checks the order of a list as well as
// its content.
QStringList RowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
    }
    return texts;
}

// Rows are matched by text, so the order of the given texts has no effect, and a text that no row
// carries is passed over. Every row is set either way, which leaves exactly the matching rows
// selected.
void SelectRows(QListWidget* list, const QStringList& texts)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setSelected(texts.contains(list->item(i)->text()));
    }
}

// Looks at the item flags, not at the selection: a plot may be listed and yet not be selectable,
// and this tells the two apart.
QStringList SelectableRows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->flags() & Qt::ItemIsSelectable) {
            texts.append(list->item(i)->text());
        }
    }
    return texts;
}

// Follows the layer's own id order, which is what the tests on moving and adding plots compare.
// Each id must belong to a plot the graph can find, because the result is used directly.
QStringList PlotNamesOf(const VGLGraphWidget& graph, const VGraphLayer* layer)
{
    QStringList names;
    for (int id : layer->GetPlotIds()) {
        names.append(graph.FindPlot(id)->GetLegendText());
    }
    return names;
}

class Layers : public DialogFixture {
protected:
    void SetUp() override
    {
        // Has to come before the dialog is opened, since the next line already reads the graph.
        DialogFixture::SetUp();
        dialog = ShowLayersDialog(graph.get());
    }

    // Borrowed from the graph's dialog, never deleted here. SetUp sets it anew for each test.
    DlgLayers* dialog = nullptr;
};

// Takes the dialog as SetUp left it, with no edit made, then moves to the second layer to see
// which fields and entries depend on the layer.
TEST_F(Layers, OpensOnTheActiveLayerWithItsPlotsAndSettings)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgLayerProperties"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Layers"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(ShowLayersDialog(graph.get()), dialog) << "made once per graph";
    EXPECT_EQ(dialog->GetLayerNumber(), 1);
    EXPECT_EQ(dialog->cmbBoxLayers->currentText(), QStringLiteral("Layer 1"));
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"A", "B"}));
    EXPECT_EQ(RowTexts(dialog->lstBoxPlots), QStringList{"C"}) << "plots of other layers are not offered";
    EXPECT_TRUE(dialog->lnEditXDataOffset->isHidden());
    EXPECT_EQ(dialog->cmbBoxXShare->count(), 3) << "none and the two later layers";
    EXPECT_EQ(dialog->cmbBoxXShare->currentText(), QStringLiteral("none"));
    EXPECT_FALSE(dialog->btnUp->isEnabled());
    EXPECT_FALSE(dialog->btnDown->isEnabled());
    // Filling the fields on opening must not count as an edit, or the save question would come up
    // on the first change of layer.
    EXPECT_FALSE(dialog->HasUnappliedChanges());

    // The combo index starts at 0 while GetLayerNumber starts at 1, so index 1 is Layer 2.
    Choose(dialog->cmbBoxLayers, 1);
    EXPECT_FALSE(dialog->lnEditXDataOffset->isHidden()) << "the cascade's data offsets";
    EXPECT_EQ(dialog->lnEditXDataOffset->text(), QStringLiteral("10"));
    // Only later layers are offered beside "none": Layer 1 has Layers 2 and 3, which makes 3
    // entries, while Layer 2 has just Layer 3, which makes 2.
    EXPECT_EQ(dialog->cmbBoxXShare->count(), 2);
}

// Adding and removing treat the order differently. E, F and G go in below A and B as G, F, E;
// taking out G and E afterwards puts them below C as G, E, the order they had in the layer's list.
TEST_F(Layers, AddedPlotsArriveInReverseAndRemovedPlotsKeepTheirOrderBelowTheAvailableOnes)
{
    // A new plot belongs to the graph, in no layer.
    for (const char* name : {"E", "F", "G"}) {
        new VPlotData(QString::fromLatin1(name), DoubleArray{0, 1}, DoubleArray{1, 2}, graph.get());
    }
    // The dialog was opened in SetUp, before these three plots existed, so its lists have to be
    // loaded again.
    dialog->LoadLayers();
    ASSERT_EQ(RowTexts(dialog->lstBoxPlots), (QStringList{"C", "E", "F", "G"}));
    SelectRows(dialog->lstBoxPlots, {"E", "F", "G"});
    dialog->btnAddPlot->click();
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"A", "B", "G", "F", "E"}));
    EXPECT_EQ(RowTexts(dialog->lstBoxPlots), QStringList{"C"});
    EXPECT_TRUE(dialog->HasUnappliedChanges());
    EXPECT_EQ(PlotNamesOf(*graph, layer1), (QStringList{"A", "B"})) << "nothing reaches the layer before Apply";

    // F lies between the two and stays behind, which shows that a selection with gaps is handled.
    SelectRows(dialog->lstBoxLayerPlots, {"G", "E"});
    dialog->btnRemPlot->click();
    EXPECT_EQ(RowTexts(dialog->lstBoxPlots), (QStringList{"C", "G", "E"}));
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"A", "B", "F"}));

    dialog->buttonApply->click();
    // The layer takes over the order of the list, with F last because it was added last and not
    // removed.
    EXPECT_EQ(PlotNamesOf(*graph, layer1), (QStringList{"A", "B", "F"}));
    EXPECT_FALSE(dialog->HasUnappliedChanges());
    EXPECT_EQ(messages.Texts(), QStringList{});
}

// The kind of the plots already in a layer decides which others are selectable. Unsuitable plots
// stay in the list but cannot be picked, so each case checks the full list first and the
// selectable rows second.
TEST_F(Layers, OnlyPlotsOfTheLayersKindCanBeAdded)
{
    // Makes a contour plot that is in no layer. Choosing a layer below fills the list again, so it
    // turns up without a call to LoadLayers.
    Quads("free", "Default", DoubleArray{1, 2});
    const struct {
        int layerIndex;
        QStringList selectable;
    } cases[] = {
        {0, {"C"}},  // a line layer takes line plots only
        {2, {}},     // a contour layer takes nothing more
    };
    for (const auto& row : cases) {
        Choose(dialog->cmbBoxLayers, row.layerIndex);
        ASSERT_EQ(RowTexts(dialog->lstBoxPlots), (QStringList{"C", "free"}));
        EXPECT_EQ(SelectableRows(dialog->lstBoxPlots), row.selectable) << "layer " << row.layerIndex + 1;
    }
    const QStringList layerPlots = RowTexts(dialog->lstBoxLayerPlots);
    // Row 0 is C, and the contour layer is still the chosen one. Emitting the signal directly
    // skips the mouse handling of the view, so the dialog itself has to turn the unselectable row
    // down.
    emit dialog->lstBoxPlots->itemDoubleClicked(dialog->lstBoxPlots->item(0));
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), layerPlots) << "a double click on an unselectable plot";

    dialog->btnNew->click();
    EXPECT_EQ(SelectableRows(dialog->lstBoxPlots), (QStringList{"C", "free"})) << "an empty layer takes any plot";
    // Row 1 is "free". Once it has moved into the new layer, the layer is a contour layer and the
    // remaining C is no longer selectable.
    emit dialog->lstBoxPlots->itemDoubleClicked(dialog->lstBoxPlots->item(1));
    EXPECT_EQ(SelectableRows(dialog->lstBoxPlots), QStringList{}) << "after a contour plot, nothing more";
}

// Covers when the two buttons are enabled, what they do at both ends of the list, and that the new
// order reaches the layer on Apply.
TEST_F(Layers, UpAndDownMoveOneSelectedPlot)
{
    // Moving needs exactly one selected plot: none gives no plot to move and two are refused, so
    // only the middle case enables the buttons.
    const struct {
        QStringList selected;
        bool enabled;
    } cases[] = {{{}, false}, {{"B"}, true}, {{"A", "B"}, false}};
    for (const auto& row : cases) {
        SelectRows(dialog->lstBoxLayerPlots, row.selected);
        EXPECT_EQ(dialog->btnUp->isEnabled(), row.enabled) << row.selected.size() << " selected";
        EXPECT_EQ(dialog->btnDown->isEnabled(), row.enabled) << row.selected.size() << " selected";
    }
    // Makes B the current row as well as the selected one. The loop above changed only the
    // selection, and the checks below expect both to follow the plot.
    dialog->lstBoxLayerPlots->setCurrentRow(1);
    SelectRows(dialog->lstBoxLayerPlots, {"B"});
    dialog->btnDown->click();
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"A", "B"})) << "the last plot stays last";
    dialog->btnUp->click();
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"B", "A"}));
    // The moved plot must stay current and selected, so that the next click goes on moving B and
    // not the plot that took its old row.
    EXPECT_EQ(dialog->lstBoxLayerPlots->currentItem()->text(), QStringLiteral("B"));
    EXPECT_TRUE(dialog->lstBoxLayerPlots->currentItem()->isSelected());
    dialog->btnUp->click();
    EXPECT_EQ(RowTexts(dialog->lstBoxLayerPlots), (QStringList{"B", "A"})) << "the first plot stays first";
    dialog->buttonApply->click();
    EXPECT_EQ(PlotNamesOf(*graph, layer1), (QStringList{"B", "A"}));
}

// Runs each of the four offset fields through each text. An accepted value must arrive in the
// layer; a refused one must give its message, put the focus on the field and leave the layer as it
// was.
TEST_F(Layers, OffsetFieldsAcceptWholeNumbersWithinAThousand)
{
    Choose(dialog->cmbBoxLayers, 1);
    const struct {
        QLineEdit* edit;
        const char* field;
        bool dataOffset;
    } fields[] = {{dialog->lnEditXOffset, "X Offset.", false},
                  {dialog->lnEditYOffset, "Y Offset.", false},
                  {dialog->lnEditXDataOffset, "X Data Offset.", true},
                  {dialog->lnEditYDataOffset, "Y Data Offset.", true}};
    // "1e2" is accepted because it reads as the whole number 100. "12.5" lies in the range but is
    // not whole, "1001" is one past the limit, and an empty field does not count as 0.
    const struct {
        const char* text;
        bool accepted;
        bool acceptedAsDataOffset;  // a cascade cannot shift its curves backwards
        // Read only for accepted texts; the zeros in the refused rows are never compared.
        double value;
    } texts[] = {{"12", true, true, 12}, {"-1000", true, false, -1000}, {"1e2", true, true, 100},
                 {"12.5", false, false, 0}, {"1001", false, false, 0}, {"", false, false, 0}};
    for (const auto& field : fields) {
        for (const auto& text : texts) {
            // Loads the fields afresh, so that a text refused in the previous round is not still
            // standing in them.
            dialog->LoadLayers();
            // Layer 2 is the cascade, the layer for which the data offset fields are shown, so all
            // four fields can be tried on it.
            Choose(dialog->cmbBoxLayers, 1);
            // Both vectors are copies taken before the edit, and the refused cases compare the
            // layer with them afterwards.
            const VVector3D origin = layer2->GetOrigin();
            const VVector3D offsets = layer2->GetCascade()->GetOffsetPercent();
            messages.Clear();
            field.edit->setText(QString::fromLatin1(text.text));
            dialog->buttonApply->click();
            const bool accepted = field.dataOffset ? text.acceptedAsDataOffset : text.accepted;
            const QString context = QString::fromLatin1(field.field) + " " + text.text;
            if (accepted) {
                EXPECT_TRUE(messages.Texts().isEmpty()) << context.toStdString();
                // Reads back the one value that belongs to the edited field: the origin for the
                // two plain offsets, the cascade's percentages for the two data offsets.
                const double shown = field.edit == dialog->lnEditXOffset   ? layer2->GetOrigin().x()
                                     : field.edit == dialog->lnEditYOffset ? layer2->GetOrigin().y()
                                     : field.edit == dialog->lnEditXDataOffset
                                         ? layer2->GetCascade()->GetOffsetPercent().x()
                                         : layer2->GetCascade()->GetOffsetPercent().y();
                EXPECT_EQ(shown, text.value) << context.toStdString();
            } else {
                EXPECT_EQ(messages.Texts(), QStringList{"Please enter a valid number for the " + QString(field.field)})
                    << context.toStdString();
                EXPECT_EQ(dialog->focusWidget(), field.edit) << context.toStdString();
                // The whole refused text is selected, so typing replaces it at once.
                EXPECT_EQ(field.edit->selectedText(), field.edit->text()) << context.toStdString();
                // All four values are compared, not just the one typed, since a refusal must not
                // leave the layer partly written.
                EXPECT_EQ(layer2->GetOrigin().x(), origin.x()) << context.toStdString();
                EXPECT_EQ(layer2->GetOrigin().y(), origin.y()) << context.toStdString();
                EXPECT_EQ(layer2->GetCascade()->GetOffsetPercent().x(), offsets.x()) << context.toStdString();
                EXPECT_EQ(layer2->GetCascade()->GetOffsetPercent().y(), offsets.y()) << context.toStdString();
            }
        }
    }
}

// Goes through the three answers with good and bad text. Yes saves and moves on, unless a field is
// refused, which keeps the edited layer. No drops the edits and moves on, so even "12.5" raises no
// objection. Cancel stays, with the edits still in the fields.
TEST_F(Layers, SwitchingLayersAfterAnEditAsksWhetherToSaveIt)
{
    const struct {
        int from;
        bool dataOffset;
        const char* text;
        int answer;
        bool staysOnEdited;
        bool saved;
    } cases[] = {
        {0, false, "30", QMessageBox::Yes, false, true},
        {0, false, "12.5", QMessageBox::Yes, true, false},  // refused: the edits stay
        {0, false, "30", QMessageBox::No, false, false},
        {0, false, "12.5", QMessageBox::No, false, false},
        {0, false, "30", QMessageBox::Cancel, true, false},
        {0, false, "12.5", QMessageBox::Cancel, true, false},
        {1, true, "-5", QMessageBox::Yes, true, false},  // a refused data offset also stays
    };
    for (const auto& row : cases) {
        const int to = row.from == 0 ? 1 : 0;
        const std::string context = std::string(row.text) + " answered " + std::to_string(row.answer);
        dialog->LoadLayers();
        Choose(dialog->cmbBoxLayers, row.from);
        VGraphLayer* edited = graph->GetLayers()[row.from];
        // Read again in each round, because the first case has really saved 30 to Layer 1 and the
        // later ones start from that.
        const VVector3D origin = edited->GetOrigin();
        // The data offsets mark no change of their own; the x offset does.
        dialog->lnEditXOffset->setText(QStringLiteral("7"));
        QLineEdit* edit = row.dataOffset ? dialog->lnEditXDataOffset : dialog->lnEditXOffset;
        // After the first case Layer 1 already has 30 as its x offset, so it is the 7 set before
        // that makes typing 30 a real change.
        edit->setText(QString::fromLatin1(row.text));
        askedTexts.clear();
        // Has to be set before the layer is chosen, because the question is asked and answered
        // during that call.
        answer = row.answer;
        Choose(dialog->cmbBoxLayers, to);
        // The titles are not cleared between rounds, unlike the texts, so only the last one is
        // compared.
        EXPECT_EQ(askedTitles.last(), QStringLiteral("Layer Properties"));
        EXPECT_EQ(askedTexts, QStringList{"The settings for this layer have changed\nDo you want to save the changes?"})
            << context;
        // Counted from 1 like GetLayerNumber; the combo index is one less. Going from index 0 to
        // index 1 therefore gives 2 here, or 1 if the dialog stays.
        const int shown = row.staysOnEdited ? row.from + 1 : to + 1;
        EXPECT_EQ(dialog->GetLayerNumber(), shown) << context;
        EXPECT_EQ(dialog->cmbBoxLayers->currentIndex(), shown - 1) << context;
        if (row.staysOnEdited) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(row.text)) << context << ": the edits are kept";
            EXPECT_TRUE(dialog->HasUnappliedChanges()) << context;
        }
        // In the data offset case the x offset of 7 is valid by itself, yet it must not be written
        // either, because the -5 was refused in the same save.
        EXPECT_EQ(edited->GetOrigin().x(), row.saved ? 30.0 : origin.x()) << context;
    }
}

// The button acts at once, without Apply: the graph has its fourth layer straight after the click.
TEST_F(Layers, NewMakesTheNextLayerBesideTheLastAndEditsIt)
{
    // Copied before the click, since the new layer's place is measured from the layer that was
    // last until then.
    const VVector3D last = layer3->GetOrigin();
    dialog->btnNew->click();
    ASSERT_EQ(graph->GetLayers().size(), 4);
    const VGraphLayer* added = graph->GetLayers().last();
    EXPECT_EQ(added->GetName(), QStringLiteral("Layer 4"));
    EXPECT_EQ(added->GetOrigin().x(), last.x() + 2);
    EXPECT_EQ(added->GetOrigin().y(), last.y() + 2);
    EXPECT_EQ(dialog->GetLayerNumber(), 4);
    EXPECT_EQ(dialog->cmbBoxLayers->currentText(), QStringLiteral("Layer 4"));
    EXPECT_TRUE(dialog->lstBoxLayerPlots->count() == 0);
}

// A link makes two layers use the same axis data. The second half guards a link the combo has no
// entry for: showing "none" must not be taken for a choice of "none".
TEST_F(Layers, SharingAnAxisLinksItsSettingsAndAnUntouchedComboKeepsALinkItCannotShow)
{
    // Compares the shared data behind the axes, not their current values, so two axes that merely
    // look alike do not pass. Axis 0 is x and axis 1 is y.
    const auto shares = [](const VGraphLayer* one, const VGraphLayer* other, int axis) {
        return one->GetAxis(axis)->GetAxisData().SharesWith(other->GetAxis(axis)->GetAxisData());
    };
    ASSERT_FALSE(shares(layer1, layer2, 0));
    // Entry 0 is "none", so entry 1 is the first later layer, Layer 2.
    Choose(dialog->cmbBoxXShare, 1);
    dialog->buttonApply->click();
    EXPECT_EQ(layer1->GetXLinkLayer(), layer2);
    EXPECT_TRUE(shares(layer1, layer2, 0));
    EXPECT_FALSE(shares(layer1, layer2, 1));

    // Layer 3 shares its y axis with the earlier layer 2, which its combo
    // cannot offer.
    layer3->SetYLinkLayer(layer2, 1);
    Choose(dialog->cmbBoxLayers, 2);
    EXPECT_EQ(dialog->cmbBoxYShare->currentText(), QStringLiteral("none"));
    // Applying some other edit is the moment at which the hidden link could be lost.
    dialog->lnEditXOffset->setText(QStringLiteral("25"));
    dialog->buttonApply->click();
    EXPECT_EQ(layer3->GetOrigin().x(), 25.0);
    EXPECT_EQ(layer3->GetYLinkLayer(), layer2) << "the untouched combo keeps the link";
    EXPECT_TRUE(shares(layer3, layer2, 1));

    // The combo already reads "none". What differs from the Apply before is that the entry has now
    // been chosen, and only that removes the link.
    Choose(dialog->cmbBoxYShare, 0);
    dialog->buttonApply->click();
    EXPECT_EQ(layer3->GetYLinkLayer(), nullptr) << "choosing none unlinks";
    EXPECT_FALSE(shares(layer3, layer2, 1));
}

// Each box governs one part of one axis, so the checks also look at the neighbouring parts that
// must stay as they were.
TEST_F(Layers, ShowCheckBoxesDrawOrHideTheAxisParts)
{
    EXPECT_TRUE(dialog->chkBoxXTicks->isChecked());
    dialog->chkBoxXTicks->click();
    EXPECT_FALSE(dialog->chkBoxXLabels->isEnabled()) << "no tick labels without ticks";
    dialog->chkBoxYTitle->click();
    dialog->buttonApply->click();
    EXPECT_FALSE(layer1->GetAxis(0)->AreTicksShown());
    // The labels box is disabled but not unticked, so the layer keeps its labels setting for when
    // the ticks return.
    EXPECT_TRUE(layer1->GetAxis(0)->AreLabelsShown());
    EXPECT_TRUE(layer1->GetAxis(0)->IsAxisShown());
    // Text box 1 is the title of the y axis and 0 that of the x axis.
    EXPECT_FALSE(layer1->IsTextBoxShown(1));
    EXPECT_TRUE(layer1->IsTextBoxShown(0));
}

// The same dialog is used for both tries: the refused text is corrected in place, and the second
// OK then writes the value and closes.
TEST_F(Layers, OkClosesOnlyWhenEveryFieldIsAccepted)
{
    dialog->lnEditYOffset->setText(QStringLiteral("abc"));
    dialog->buttonOk->click();
    EXPECT_TRUE(dialog->isVisible()) << "a refused field keeps the dialog open";
    EXPECT_EQ(messages.Texts(), QStringList{"Please enter a valid number for the Y Offset."});
    dialog->lnEditYOffset->setText(QStringLiteral("15"));
    dialog->buttonOk->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(layer1->GetOrigin().y(), 15.0);
}

// The dialog's lists can go out of date while it is open, so Apply has to leave out plots the
// graph no longer has.
TEST_F(Layers, ApplySkipsAPlotDeletedWhileTheDialogIsOpen)
{
    SelectRows(dialog->lstBoxPlots, {"C"});
    dialog->btnAddPlot->click();
    // C is already in the dialog's list for Layer 1 at this point but not yet in the layer, so
    // only the dialog still knows of it.
    graph->DeletePlot(c, false, false, false);
    dialog->buttonApply->click();
    EXPECT_EQ(PlotNamesOf(*graph, layer1), (QStringList{"A", "B"}));
}

TEST_F(Layers, OkOnTheActiveLayerRefreshesTheLayerSelection)
{
    // Opened before the edit, so its field starts with the old offset and can show 40 only if OK
    // brings it up to date.
    DlgLayerSelect* select = ShowLayerSelectDialog(graph.get());
    dialog->lnEditXOffset->setText(QStringLiteral("40"));
    dialog->buttonOk->click();
    EXPECT_EQ(select->lnEditXOffset->text(), QStringLiteral("40"));
}

class LayerSelect : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = ShowLayerSelectDialog(graph.get());
    }

    DlgLayerSelect* dialog = nullptr;
};

// Only the choice of layer takes effect by itself; the offset waits for Apply and follows the same
// whole number rule as in "Edit Layers".
TEST_F(LayerSelect, ChoosingALayerMakesItActiveAtOnce)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgLayerSelect"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Layers"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->cmbBoxLayers->currentText(), QStringLiteral("Layer 1"));
    Choose(dialog->cmbBoxLayers, 1);
    EXPECT_EQ(graph->GetActiveLayer(), layer2);
    EXPECT_EQ(dialog->lnEditXOffset->text(), QString::number(layer2->GetOrigin().x(), 'g', 6));

    dialog->lnEditXOffset->setText(QStringLiteral("12.5"));
    dialog->buttonApply->click();
    EXPECT_EQ(messages.Texts(), QStringList{"Please enter a valid number for the X Offset."});
    EXPECT_EQ(dialog->focusWidget(), dialog->lnEditXOffset);
    // A negative offset is allowed here, as the origin may move either way.
    dialog->lnEditXOffset->setText(QStringLiteral("-20"));
    dialog->buttonApply->click();
    EXPECT_EQ(layer2->GetOrigin().x(), -20.0);
}

// The box is clicked twice, once to hide the layer and once to show it, with no Apply in between.
// The text boxes are separate widgets, so their own hidden state is checked along with the
// layer's.
TEST_F(LayerSelect, HideActsAtOnceAndShowingAgainFramesTheLegends)
{
    Choose(dialog->cmbBoxLayers, 0);
    const QList<VGraphTextBox*>& boxes = layer1->GetTextBoxes();
    // With no text boxes the loops below would pass without checking anything.
    ASSERT_FALSE(boxes.isEmpty());
    dialog->chkBoxHide->click();
    EXPECT_FALSE(layer1->IsShown());
    for (const VGraphTextBox* box : boxes) {
        EXPECT_TRUE(box->isHidden()) << "kind " << box->GetKind();
    }
    // Taken after hiding, so that only repaints caused by showing the layer again are counted.
    const int repaints = graph->repaints;
    dialog->chkBoxHide->click();
    EXPECT_TRUE(layer1->IsShown());
    EXPECT_GT(graph->repaints, repaints);
    bool sawLegend = false;
    for (const VGraphTextBox* box : boxes) {
        EXPECT_FALSE(box->isHidden()) << "kind " << box->GetKind();
        EXPECT_EQ(box->frameStyle(), box->IsLegend() ? 17 : 0) << "kind " << box->GetKind();
        sawLegend = sawLegend || box->IsLegend();
    }
    // Makes sure that the frame check above met a legend at least once.
    EXPECT_TRUE(sawLegend);
}

}  // namespace
}  // namespace didevod::test
