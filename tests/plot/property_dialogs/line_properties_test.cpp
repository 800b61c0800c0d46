// "Line Properties": shared values and "Undefined", what Apply writes and
// leaves alone, the interval field, custom colours and the save question.

#include "plot/line_properties_dialog.h"
#include "plot/plot_list_items.h"
#include "tests/plot/property_dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace didevod::test {
namespace {

// Opens the dialog on the fixture's graph and gives the tests ways to pick plots by name. Many
// tests change the plots directly and then call SetupForPlot, which makes the dialog read them
// again.
class LineProperties : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // With no plot given, the dialog opens with nothing picked.
        dialog = ShowLinePropertiesDialog(graph.get(), nullptr);
    }

    // Walks the whole tree, layer rows included, and returns the first row with this text, or null
    // if there is none. Pick and ClickRow use the result directly, so they must be given names
    // that are in the tree.
    QTreeWidgetItem* Row(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(dialog->lstViewPlots); *it != nullptr; ++it) {
            if ((*it)->text(0) == text) {
                return *it;
            }
        }
        return nullptr;
    }

    // Picks the rows as a click and control-clicks would.
    void Pick(const QStringList& texts)
    {
        dialog->lstViewPlots->clearSelection();
        for (const QString& text : texts) {
            // Each call changes the selection by itself, so picking A and B takes the dialog
            // through A alone first.
            Row(text)->setSelected(true);
        }
    }

    // Clicks the row alone.
    void ClickRow(const QString& text)
    {
        // Clearing and selecting happen in one call, so the dialog sees a single change from the
        // old row to the new one. Clearing first would be a change of its own and could raise the
        // save question early.
        dialog->lstViewPlots->setCurrentItem(Row(text), 0, QItemSelectionModel::ClearAndSelect);
    }

    // Reads the selection back from the tree, which shows whether a refused or cancelled change
    // really restored the earlier rows.
    QStringList PickedTexts() const
    {
        QStringList texts;
        for (const QTreeWidgetItem* row : PickedPlotRows(dialog->lstViewPlots)) {
            texts.append(row->text(0));
        }
        return texts;
    }

    // A fresh graph and dialog, for a case that changes many plots.
    void RebuildGraph()
    {
        // Afterwards the members point at the new graph, plots and dialog, so a copy of such a
        // pointer made earlier must not be used any more.
        TearDown();
        SetUp();
    }

    // A and B alike: A's look for both.
    void MakeBLikeA()
    {
        // In the fixture B is red, 2 wide and has symbols with an interval of 5. These four calls
        // take exactly those differences away.
        b->SetColor(Qt::black, false);
        b->SetWidth(1.0f, false);
        b->SetSymbolsShown(false, false);
        b->SetSymbolInterval(1, false);
    }

    DlgLineProperties* dialog = nullptr;
};

// Compares the tree with the layers of the graph and the combos with their expected entries. Later
// tests choose entries by index and rely on this layout.
TEST_F(LineProperties, ListsTheLinePlotsOfEachLayer)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgLineProperties"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Line Properties"));
    QTreeWidget* tree = dialog->lstViewPlots;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    const QStringList layerNames = {"Layer 1", "Layer 2", "Layer 3"};
    // The contour layer still gets its row, but with nothing below it.
    const QList<QStringList> children = {{"A", "B"}, {"D1", "D2"}, {}};
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem* layerRow = tree->topLevelItem(i);
        EXPECT_EQ(layerRow->text(0), layerNames[i]);
        EXPECT_FALSE(layerRow->flags() & Qt::ItemIsSelectable);
        EXPECT_TRUE(layerRow->isExpanded());
        QStringList texts;
        for (int j = 0; j < layerRow->childCount(); ++j) {
            texts.append(layerRow->child(j)->text(0));
        }
        EXPECT_EQ(texts, children[i]) << "contour plots and plots outside layers are not listed";
    }
    EXPECT_EQ(dialog->cmbColors->count(), 17) << "Undefined, 15 colours, Custom...";
    // Entry 0 is "Undefined", so the real choices start at 1.
    EXPECT_EQ(dialog->cmbStyles->itemText(1), QStringLiteral("No Line"));
    EXPECT_EQ(dialog->m_symbolTypeCombo->count(), 11);
    // Size 3 stands at entry 1, and size 7 is expected at entry 5 further down.
    EXPECT_EQ(dialog->m_symbolSizeCombo->itemText(1), QStringLiteral("3"));
}

// The check boxes are clicked as well, to show that Apply has no plot to write them to: A and B
// must keep the values the fixture gave them.
TEST_F(LineProperties, WithNoPlotPickedTheListsAreDisabledAndApplyChangesNothing)
{
    for (const QComboBox* combo : {dialog->cmbColors, dialog->cmbWidths, dialog->cmbStyles,
                                   dialog->m_symbolTypeCombo, dialog->m_symbolSizeCombo}) {
        EXPECT_FALSE(combo->isEnabled()) << combo->objectName().toStdString();
        EXPECT_EQ(combo->currentText(), QStringLiteral("Undefined"));
    }
    dialog->chkBoxVisible->click();
    dialog->m_drawSymbolCheckBox->click();
    dialog->buttonApply->click();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->GetSymbolsShown());
    EXPECT_FALSE(a->GetSymbolsShown());
}

// One property made to differ between A and B, then made shared.
struct PropertyCase {
    const char* property;
    // Applied to B alone for the mixed half of the test and to both plots for the shared half.
    std::function<void(VPlotData*)> change;
    // A QVariant lets colours, numbers and flags be compared by the same code.
    std::function<QVariant(const VPlotData*)> value;
    // Gives the state of the control as text, so that combos, check boxes and the interval field
    // fit one table.
    std::function<QString(const DlgLineProperties*)> shown;
    QString mixedShown;
    QString sharedShown;
    // False means that Apply writes what the control shows for mixed plots, which makes both plots
    // alike.
    bool keptWhenMixed;
};

// Goes by the index and not by the entry's text, so an entry without text can be told apart too.
// Red, for example, gives "2".
QString Entry(const QComboBox* combo)
{
    return combo->currentIndex() == 0 ? QStringLiteral("Undefined") : QString::number(combo->currentIndex());
}

QString Ticked(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
}

// Each row is run twice: first with only B changed, where the control must show the mixed state
// and Apply of another property must follow the row's rule, then with both plots changed, where
// the control must show the common value.
TEST_F(LineProperties, AMixedPropertyShowsUndefinedAndApplyLeavesItAlone)
{
    const QColor custom(10, 20, 30);
    const PropertyCase cases[] = {
        {"colour", [](VPlotData* p) { p->SetColor(Qt::red, false); },
         [](const VPlotData* p) { return QVariant(p->GetColor()); },
         [](const DlgLineProperties* d) { return Entry(d->cmbColors); }, "Undefined", "2", true},
        {"custom colour",
         [custom](VPlotData* p) {
             p->SetColor(custom, false);
             // Without this flag a colour outside the fixed list shows as "Undefined". With it the
             // colour gets an entry of its own after "Undefined" and the 15 fixed ones, which is
             // index 16.
             p->SetColorFlag(true);
         },
         [](const VPlotData* p) { return QVariant(p->GetColor()); },
         [](const DlgLineProperties* d) { return Entry(d->cmbColors); }, "Undefined", "16", true},
        {"width", [](VPlotData* p) { p->SetWidth(3.0f, false); },
         [](const VPlotData* p) { return QVariant(p->GetWidth()); },
         [](const DlgLineProperties* d) { return Entry(d->cmbWidths); }, "Undefined", "3", true},
        {"pen style", [](VPlotData* p) { p->SetPenStyle(Qt::DotLine, false); },
         [](const VPlotData* p) { return QVariant(p->GetPenStyle()); },
         [](const DlgLineProperties* d) { return Entry(d->cmbStyles); }, "Undefined", "4", true},
        // Mixed symbols show unticked, and Apply carries that out.
        {"symbols shown", [](VPlotData* p) { p->SetSymbolsShown(true, false); },
         [](const VPlotData* p) { return QVariant(p->GetSymbolsShown()); },
         [](const DlgLineProperties* d) { return Ticked(d->m_drawSymbolCheckBox); }, "off", "on", false},
        {"symbol size", [](VPlotData* p) { p->SetSymbolSize(7.0f, false); },
         [](const VPlotData* p) { return QVariant(p->GetSymbolSize()); },
         [](const DlgLineProperties* d) { return Entry(d->m_symbolSizeCombo); }, "Undefined", "5", true},
        {"symbol kind", [](VPlotData* p) { p->SetSymbolKind(8); },
         [](const VPlotData* p) { return QVariant(p->GetSymbolKind()); },
         [](const DlgLineProperties* d) { return Entry(d->m_symbolTypeCombo); }, "Undefined", "9", true},
        {"interval", [](VPlotData* p) { p->SetSymbolInterval(5, false); },
         [](const VPlotData* p) { return QVariant(p->GetSymbolInterval()); },
         [](const DlgLineProperties* d) { return d->m_numPointsPerSymbolsEdit->text(); }, "", "5", true},
    };
    for (const PropertyCase& row : cases) {
        RebuildGraph();
        MakeBLikeA();
        row.change(b);
        // The plots were changed behind the dialog's back, so it has to read them again before the
        // rows are picked.
        dialog->SetupForPlot(nullptr);
        Pick({"A", "B"});
        EXPECT_EQ(row.shown(dialog), row.mixedShown) << row.property;
        // Both values are taken before Apply, because in the mixed state A and B each have their
        // own to keep.
        const QVariant aBefore = row.value(a);
        const QVariant bBefore = row.value(b);
        // Only another property is changed: the pen style, or for the pen
        // style the width.
        const bool penCase = QString(row.property) == "pen style";
        // Entry 4 of the widths is the width 4 and entry 3 of the styles is the dashed line, which
        // the two checks below expect on both plots.
        Choose(penCase ? dialog->cmbWidths : dialog->cmbStyles, penCase ? 4 : 3);
        dialog->buttonApply->click();
        EXPECT_EQ(penCase ? a->GetWidth() : a->GetPenStyle(), penCase ? 4 : int(Qt::DashLine)) << row.property;
        EXPECT_EQ(penCase ? b->GetWidth() : b->GetPenStyle(), penCase ? 4 : int(Qt::DashLine)) << row.property;
        if (row.keptWhenMixed) {
            EXPECT_EQ(row.value(a), aBefore) << row.property;
            EXPECT_EQ(row.value(b), bBefore) << row.property;
        } else {
            // Only the symbols row comes here: the unticked box is written to both plots, so B
            // loses its symbols and matches A.
            EXPECT_EQ(row.value(a), row.value(b)) << row.property;
        }

        // No rebuild is needed here: setting the same value on both plots ends the difference,
        // whatever Apply did before.
        row.change(a);
        row.change(b);
        dialog->SetupForPlot(nullptr);
        Pick({"A", "B"});
        EXPECT_EQ(row.shown(dialog), row.sharedShown) << row.property << " shared";
    }
}

// Colour and width differ between A and B and therefore read "Undefined". Applying must leave each
// plot its own value and must not copy one to the other.
TEST_F(LineProperties, ChoosingOnlyAPenStyleChangesOnlyThePenStyle)
{
    Pick({"A", "B"});
    EXPECT_EQ(dialog->cmbColors->currentText(), QStringLiteral("Undefined"));
    EXPECT_EQ(dialog->cmbWidths->currentText(), QStringLiteral("Undefined"));
    Choose(dialog->cmbStyles, 3);
    dialog->buttonApply->click();
    EXPECT_EQ(a->GetPenStyle(), int(Qt::DashLine));
    EXPECT_EQ(b->GetPenStyle(), int(Qt::DashLine));
    EXPECT_EQ(a->GetColor(), QColor(Qt::black));
    EXPECT_EQ(b->GetColor(), QColor(Qt::red));
    EXPECT_EQ(a->GetWidth(), 1.0f);
    EXPECT_EQ(b->GetWidth(), 2.0f);
    EXPECT_EQ(b->GetSymbolInterval(), 5);
}

// The lists hold a limited set of values, but a plot may have others. Such a value shows as
// "Undefined", and applying a different property must not replace it with an entry from the list.
TEST_F(LineProperties, AValueNoEntryShowsIsUndefinedAndKept)
{
    const struct {
        const char* what;
        std::function<void(VPlotData*)> set;
        const QComboBox* combo;
        QString shown;
        // Tells whether the value outlived Apply. For the width 1.5, which the list shows as 1, it
        // is always true, so that row checks only what is shown.
        std::function<bool(const VPlotData*)> kept;
    } cases[] = {
        {"width 1.5", [](VPlotData* p) { p->SetWidth(1.5f, false); }, dialog->cmbWidths, "1",
         [](const VPlotData*) { return true; }},
        {"width 0", [](VPlotData* p) { p->SetWidth(0.0f, false); }, dialog->cmbWidths, "Undefined",
         [](const VPlotData* p) { return p->GetWidth() == 0.0f; }},
        {"width 7", [](VPlotData* p) { p->SetWidth(7.0f, false); }, dialog->cmbWidths, "Undefined",
         [](const VPlotData* p) { return p->GetWidth() == 7.0f; }},
        {"symbol size 2", [](VPlotData* p) { p->SetSymbolSize(2.0f, false); }, dialog->m_symbolSizeCombo,
         "Undefined", [](const VPlotData* p) { return p->GetSymbolSize() == 2.0f; }},
        {"symbol size 25", [](VPlotData* p) { p->SetSymbolSize(25.0f, false); }, dialog->m_symbolSizeCombo,
         "Undefined", [](const VPlotData* p) { return p->GetSymbolSize() == 25.0f; }},
        {"unlisted colour", [](VPlotData* p) { p->SetColor(QColor(1, 2, 3), false); }, dialog->cmbColors, "Undefined",
         [](const VPlotData* p) { return p->GetColor() == QColor(1, 2, 3); }},
    };
    for (const auto& row : cases) {
        row.set(a);
        dialog->SetupForPlot(nullptr);
        Pick({"A"});
        EXPECT_EQ(row.combo->currentText().isEmpty() ? Entry(row.combo) : row.combo->currentText(), row.shown)
            << row.what;
        // A change to another property gives Apply something to write while the odd value stands
        // beside it.
        Choose(dialog->cmbStyles, 3);
        dialog->buttonApply->click();
        EXPECT_TRUE(row.kept(a)) << row.what;
        EXPECT_EQ(a->GetPenStyle(), int(Qt::DashLine)) << row.what;
        // Back to a solid line, or the next round's check for a dashed line would pass on what
        // this round left behind.
        a->SetPenStyle(Qt::SolidLine, false);
    }
}

// Visibility leans the other way from the symbols box: one visible plot is enough for the tick. OK
// then writes that tick to both plots, although no edit was made.
TEST_F(LineProperties, MixedVisibilityShowsVisibleAndApplyShowsBoth)
{
    // Changed after the dialog was opened, yet no new setup is needed, as the state of the plots
    // is read when the rows are picked.
    b->SetVisible(false, false);
    Pick({"A", "B"});
    EXPECT_TRUE(dialog->chkBoxVisible->isChecked());
    EXPECT_FALSE(dialog->HasUnappliedChanges());
    dialog->buttonOk->click();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(dialog->isVisible());
}

// Tries both ends of the range and the value just below it. The range is checked on OK, not while
// typing.
TEST_F(LineProperties, TheIntervalMustBeFromOneToTenThousand)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"1", true}, {"10000", true}};
    for (const auto& row : cases) {
        // Starts every round from 5, which is none of the texts tried, so an accepted value and a
        // refused one leave different results.
        b->SetSymbolInterval(5, false);
        dialog->SetupForPlot(nullptr);
        Pick({"B"});
        messages.Clear();
        dialog->m_numPointsPerSymbolsEdit->setText(QString::fromLatin1(row.text));
        dialog->buttonOk->click();
        if (row.accepted) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << row.text;
            EXPECT_EQ(b->GetSymbolInterval(), QString(row.text).toInt());
            EXPECT_FALSE(dialog->isVisible()) << row.text;
        } else {
            EXPECT_EQ(messages.Texts(),
                      QStringList{"The number of symbols drawn per point must be in the range 1 - 10000"});
            EXPECT_EQ(b->GetSymbolInterval(), 5);
            EXPECT_TRUE(dialog->isVisible()) << "a refusal keeps the dialog open";
            EXPECT_TRUE(dialog->HasUnappliedChanges());
        }
        // An accepted value has closed the dialog, so it is opened again for the next round.
        dialog->show();
    }
}

// Choosing "Custom..." asks for a colour and puts it into the list; loading the dialog again
// builds the custom entries from the plots that carry one.
TEST_F(LineProperties, ACustomColourIsAddedBeforeCustomAndOfferedAgain)
{
    Pick({"A", "B"});
    const int customEntry = dialog->cmbColors->count() - 1;
    ASSERT_EQ(dialog->cmbColors->itemText(customEntry), QStringLiteral("Custom..."));
    // The colour the chooser will return, so it must be set before the entry is chosen.
    chosenColor = QColor(200, 100, 50);
    Choose(dialog->cmbColors, customEntry);
    // The new entry goes in at index 16, where "Custom..." was, and "Custom..." moves on to 17.
    // The index stays the same but now means the new colour.
    EXPECT_EQ(dialog->cmbColors->currentIndex(), customEntry) << "the new colour takes its place";
    EXPECT_EQ(dialog->cmbColors->itemText(customEntry + 1), QStringLiteral("Custom..."));
    dialog->buttonApply->click();
    for (const VPlotData* plot : {a, b}) {
        EXPECT_EQ(plot->GetColor(), chosenColor);
        EXPECT_TRUE(plot->GetColorFlag());
    }
    dialog->SetupForPlot(a);
    EXPECT_EQ(dialog->GetCustomColors(), (QList<QColor>{chosenColor, chosenColor})) << "one entry per plot";
    // Both entries hold the same colour, and the first of them is the one shown.
    EXPECT_EQ(dialog->cmbColors->currentIndex(), 16);
}

// "Custom..." is a command rather than a colour, so after a cancel the combo must not stay on it,
// and Apply must not mark the plot as having a custom colour.
TEST_F(LineProperties, ACancelledChooserShowsTheEarlierColourAgain)
{
    Pick({"B"});
    ASSERT_EQ(dialog->cmbColors->currentIndex(), 2) << "red";
    // An invalid colour is what a Qt colour dialog returns when it is cancelled.
    chosenColor = QColor();
    Choose(dialog->cmbColors, dialog->cmbColors->count() - 1);
    EXPECT_EQ(dialog->cmbColors->currentIndex(), 2);
    dialog->buttonApply->click();
    EXPECT_EQ(b->GetColor(), QColor(Qt::red));
    EXPECT_FALSE(b->GetColorFlag());
}

// Adds 60 different colours one after the other; all must stay in the list, and the last one
// chosen is the one applied.
TEST_F(LineProperties, CustomColoursHaveNoFixedLimit)
{
    Pick({"A"});
    for (int i = 0; i < 60; ++i) {
        chosenColor = QColor(i, 255 - i, 128);
        // The index is worked out each time, because every added colour pushes "Custom..." one
        // entry further down.
        Choose(dialog->cmbColors, dialog->cmbColors->count() - 1);
    }
    EXPECT_EQ(dialog->GetCustomColors().size(), 60);
    EXPECT_EQ(dialog->cmbColors->count(), 17 + 60);
    dialog->buttonApply->click();
    // The last round has i = 59, and 255 - 59 = 196.
    EXPECT_EQ(a->GetColor(), QColor(59, 196, 128));
}

// The same rules as for switching layers, with picked rows in place of the layer combo. Going back
// to A after a refusal or a cancel must restore the row without loading its values over the typed
// text.
TEST_F(LineProperties, PickingOtherPlotsAfterAnEditAsksWhetherToSave)
{
    const struct {
        const char* interval;
        int answer;
        QStringList pickedAfter;
        // A starts every round at 1, so 3 can only come from a save. The 0 is outside the range
        // and is never written, whatever the answer.
        int intervalOfA;
    } cases[] = {
        {"3", QMessageBox::Yes, {"B"}, 3},
        {"0", QMessageBox::Yes, {"A"}, 1},  // refused: A stays picked with the edit
        {"3", QMessageBox::No, {"B"}, 1},
        {"0", QMessageBox::No, {"B"}, 1},
        {"3", QMessageBox::Cancel, {"A"}, 1},
        {"0", QMessageBox::Cancel, {"A"}, 1},
    };
    for (const auto& row : cases) {
        // Undoes the save of the first case before the dialog reads the plot again.
        a->SetSymbolInterval(1, false);
        dialog->SetupForPlot(a);
        dialog->m_numPointsPerSymbolsEdit->setText(QString::fromLatin1(row.interval));
        askedTexts.clear();
        answer = row.answer;
        // The question is asked during this click, so the answer has to be in place by now.
        ClickRow("B");
        const std::string context = std::string(row.interval) + " answered " + std::to_string(row.answer);
        EXPECT_EQ(askedTexts, QStringList{"The settings for this line have changed\nDo you want to save the changes?"})
            << context;
        EXPECT_EQ(askedTitles.last(), QStringLiteral("Line Properties"));
        EXPECT_EQ(PickedTexts(), row.pickedAfter) << context;
        EXPECT_EQ(a->GetSymbolInterval(), row.intervalOfA) << context;
        if (row.pickedAfter == QStringList{"A"}) {
            EXPECT_EQ(dialog->m_numPointsPerSymbolsEdit->text(), QString::fromLatin1(row.interval)) << context;
        }
    }
}

// Starts with a plot given, which picks its row and fills in its values, then deletes one of two
// picked plots before Apply.
TEST_F(LineProperties, OpeningOnAPlotPicksItAndApplySkipsAPlotDeletedMeanwhile)
{
    dialog->SetupForPlot(b);
    EXPECT_EQ(PickedTexts(), QStringList{"B"});
    EXPECT_EQ(dialog->cmbWidths->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(dialog->m_drawSymbolCheckBox->isChecked());
    ClickRow("A");
    // Added to the selection without clearing it, as a control-click would do, so A and B are both
    // picked when the width is chosen.
    Row("B")->setSelected(true);
    Choose(dialog->cmbWidths, 3);
    // B's row is still picked in the tree, so Apply has to notice that the plot is gone. From here
    // on only A is read.
    graph->DeletePlot(b, false, false, false);
    dialog->buttonApply->click();
    EXPECT_EQ(a->GetWidth(), 3.0f);
}

}  // namespace
}  // namespace didevod::test
