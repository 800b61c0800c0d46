/*
 * Checks the graph's eight menus: their entries, the rules that enable them, and the dialogs and
 * text boxes they act on. The File, View, Axes, Graph and Layers menus set the state of their
 * items as they open, so the tests change the graph, emit aboutToShow and only then read the
 * items. Hide in the text menu follows the selection without an opening. Triggering an item needs
 * no opening either; its effect is read from the graph's child dialogs, the boxes, or the dialog
 * runs recorded in `dialogs`.
 */
#include "plot/contour_plot.h"
#include "plot/contour_properties_dialog.h"
#include "plot/data_set_dialogs.h"
#include "plot/graph_layer_3d.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget_3d.h"
#include "plot/layer_dialogs.h"
#include "plot/about_box.h"
#include "plot/axes_properties_dialog.h"
#include "plot/size_position_dialog.h"
#include "tests/plot/menus/menu_fixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>

namespace {

using namespace didevod::test;

// An entry as "id text", "-" for a separator, or "object name text" for
// an action without id.
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // Separators are actions too and carry no id, so they are sorted out first.
        if (action->isSeparator()) {
            entries << "-";
        } else if (action->data().isValid()) {
            entries << QString::number(action->data().toInt()) + " " + action->text();
        } else {
            entries << action->objectName() + " " + action->text();
        }
    }
    return entries;
}

// Uses the base fixture's graph, but shows it: a child widget reports itself visible only while
// its parents are shown, and many tests ask dialogs and boxes for isVisible().
class GraphMenus : public MenuFixture {
protected:
    void SetUp() override
    {
        graph->resize(300, 300);
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    // Runs a menu's enabling rules as its opening does.
    template <class Menu>
    Menu* Opened(Menu* menu)
    {
        // Emitting the signal runs the rules without putting a popup on screen. The menu is
        // returned so that a lookup can follow in the same expression.
        emit menu->aboutToShow();
        return menu;
    }

    ScriptedDialogs dialogs;
};

TEST_F(GraphMenus, EachMenuHoldsItsItemsInOrder)
{
    // The order of the entries is part of the check, and hidden actions are listed as well: the
    // autoscale entry appears here although it is not visible.
    const struct {
        QMenu* menu;
        QStringList entries;
    } cases[] = {
        {graph->GetMenuFile(),
         {"4500 Save Plot Data...", "4504 Save as Template...", "4503 Import Data...", "4501 Export Graph Image...",
          "-", "4502 Print Graph"}},
        {graph->GetMenuEdit(), {"copy graph Copy Graph", "-"}},
        {graph->GetMenuView(), {"5000 Data Sets", "-", "5001 2D Contour", "5002 3D Contour"}},
        {graph->GetMenuAxes(), {"4001 Edit X Title", "4002 Edit Y Title", "4003 Edit Z Title", "4004 Properties"}},
        {graph->GetMenuText(), {"6001 New Text Box", "-", "6002 Show All", "6003 Hide", "6004 Hide All"}},
        {graph->GetMenuGraph(),
         {"7001 Edit Title", "-", "7010 Show Legend", "7002 Edit Legend", "-", "7006 Line Properties",
          "7007 Contour Properties", "-", "7003 Size/Position", "7004 Rescale", "-", "7005 Make Cascade",
          "rescale intensity Autoscale Intensity"}},
        {graph->GetMenuLayer(), {"9003 Rescale", "9002 Active Layer", "9001 Properties"}},
        {graph->GetMenuHelp(), {"6501 VeltarPlot manual", "6502 About VeltarPlot"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Entries(c.menu), c.entries);
        for (const QAction* action : c.menu->actions()) {
            // Actions without an id convert to 0, so they fall under the rule that no item but
            // printing has a shortcut.
            const bool print = action->data().toInt() == 4502;
            EXPECT_EQ(action->shortcut(), print ? QKeySequence(Qt::CTRL | Qt::Key_P) : QKeySequence())
                << action->text().toStdString();
        }
    }
    EXPECT_FALSE(graph->GetMenuText()->FindItem(6003)->isEnabled()) << "nothing selected yet";
    EXPECT_FALSE(graph->GetMenuGraph()->GetAutoscaleAction()->isVisible());
    EXPECT_TRUE(graph->GetMenuGraph()->GetAutoscaleAction()->isChecked());
}

TEST_F(GraphMenus, ARightClickOpensTheEightMenusAndOffersAutoscalingOnCachedContourLayers)
{
    // The popup deletes itself when closed.
    QMenu* popup = OpenContextPopup(graph.get(), QPoint(150, 150));
    ASSERT_NE(popup, nullptr);
    QStringList titles;
    QList<QMenu*> submenus;
    // Everything needed is copied out before close(), after which the popup must not be touched.
    for (QAction* action : popup->actions()) {
        titles << action->text();
        submenus << action->menu();
    }
    popup->close();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Axes", "Text", "Graph", "Layers", "Help"}));
    // The popup holds the graph's own menu objects, not copies. value() gives null instead of
    // failing when the list is too short.
    EXPECT_EQ(submenus.value(0), graph->GetMenuFile());
    EXPECT_EQ(submenus.value(7), graph->GetMenuHelp());
    EXPECT_FALSE(graph->GetMenuGraph()->GetAutoscaleAction()->isVisible());

    Layer()->SetLayerType(5);
    // A second popup is needed because the autoscale action is shown or hidden as the popup opens,
    // not when the layer's type changes.
    QMenu* second = OpenContextPopup(graph.get(), QPoint(150, 150));
    ASSERT_NE(second, nullptr);
    second->close();
    QAction* autoscale = graph->GetMenuGraph()->GetAutoscaleAction();
    EXPECT_TRUE(autoscale->isVisible());
    // The action starts out checked, so one toggle switches autoscaling off on the layer.
    autoscale->toggle();
    EXPECT_FALSE(Layer()->GetAutoscaleIntensity());
}

TEST_F(GraphMenus, EnablingFollowsTheActiveLayersType)
{
    struct Expected {
        bool cascade;
        const char* cascadeText;
        bool line;
        bool contour;
        bool sizePosition;
        bool layerItems;
        bool zTitle;
        bool saveData;
        bool importData;
    };
    // The row number is the layer type, so rows must stay in order. Cascading is open to types 1
    // and 3 only, the contour items to 4, 5, 8 and 9.
    const Expected expected[] = {
        {false, "Make Cascade", false, false, true, true, false, true, true},  // 0
        {true, "Make Cascade", true, false, true, true, false, true, true},    // 1
        {false, "Make Cascade", true, false, true, true, false, true, true},   // 2
        {true, "UnCascade", true, false, true, true, false, true, true},       // 3
        {false, "Make Cascade", false, true, true, true, false, false, false}, // 4
        {false, "Make Cascade", false, true, true, true, false, false, false}, // 5
        {false, "Make Cascade", true, false, true, true, true, true, true},    // 6
        {false, "Make Cascade", true, false, true, true, true, true, true},    // 7
        {false, "Make Cascade", false, true, false, false, true, false, false}, // 8
        {false, "Make Cascade", false, true, false, false, true, false, false}, // 9
    };
    for (int type = 0; type <= 9; ++type) {
        const Expected& e = expected[type];
        // Only the type changes; the layer holds no contour plot. That is why saving is off here
        // for types 4 and 5, while a layer with one grid region may save, as the next test shows.
        Layer()->SetLayerType(type);
        VMenuGraph* menu = Opened(graph->GetMenuGraph());
        EXPECT_EQ(menu->FindItem(7005)->isEnabled(), e.cascade) << type;
        EXPECT_EQ(menu->FindItem(7005)->text(), e.cascadeText) << type;
        EXPECT_EQ(menu->FindItem(7006)->isEnabled(), e.line) << type;
        EXPECT_EQ(menu->FindItem(7007)->isEnabled(), e.contour) << type;
        // The legend item needs no column of its own: it is enabled exactly where the contour item
        // is not.
        EXPECT_EQ(menu->FindItem(7002)->isEnabled(), !e.contour) << type;
        EXPECT_EQ(menu->FindItem(7003)->isEnabled(), e.sizePosition) << type;
        VMenuLayer* layers = Opened(graph->GetMenuLayer());
        for (int id : {9001, 9002, 9003}) {
            EXPECT_EQ(layers->FindItem(id)->isEnabled(), e.layerItems) << type << " item " << id;
        }
        EXPECT_EQ(Opened(graph->GetMenuAxes())->FindItem(4003)->isVisible(), e.zTitle) << type;
        VMenuFile* file = Opened(graph->GetMenuFile());
        EXPECT_EQ(file->FindItem(4500)->isEnabled(), e.saveData) << type;
        EXPECT_EQ(file->FindItem(4503)->isEnabled(), e.importData) << type;
        VMenuView* view = Opened(graph->GetMenuView());
        // Types 8 and 9 make no difference here, because the graph is still a 2-D widget. The view
        // menu of a real 3-D graph is tested further down.
        EXPECT_TRUE(view->FindItem(5000)->isEnabled()) << "a 2-D graph, type " << type;
        EXPECT_FALSE(view->FindItem(5001)->isVisible()) << type;
    }
}

TEST_F(GraphMenus, AContourLayerWithOneGridRegionMayStillSaveItsData)
{
    ASSERT_TRUE(Layer()->AddContourPlot(NewContourFixture(graph.get()), false, true, true));
    // The rest of the test relies on the added plot having turned the layer into type 4.
    ASSERT_EQ(Layer()->GetLayerType(), 4);
    VMenuFile* file = Opened(graph->GetMenuFile());
    EXPECT_TRUE(file->FindItem(4500)->isEnabled());
    EXPECT_FALSE(file->FindItem(4503)->isEnabled());
    auto* set = qobject_cast<VContourPlot*>(Layer()->GetFirstPlot())->GetContourDataSet();
    // A second grid of 2 by 2 points, with one value for each of its four points. The menu counts
    // the regions anew at each opening, so the item that was enabled a moment ago goes off.
    set->AddRegion(new RegionData({DoubleArray{3, 4}}, {DoubleArray{0, 10}}, {DoubleArray{1}}, {DoubleArray{1, 2, 3, 4}}, 0));
    EXPECT_FALSE(Opened(graph->GetMenuFile())->FindItem(4500)->isEnabled()) << "two regions";
}

TEST_F(GraphMenus, AThreeDimensionalContourLayerSwitchesTheViewMenu)
{
    // This graph is never shown. That does no harm, as the visibility of an action is a flag of
    // its own and does not depend on a window.
    auto graph3D = std::make_unique<VGLGraphWidget3D>(nullptr, "X", "Y", "Z", 8, "surface");
    ASSERT_NE(dynamic_cast<VGraphLayer3D*>(graph3D->GetActiveLayer()), nullptr);
    VMenuView* view = graph3D->GetMenuView();
    emit view->aboutToShow();
    EXPECT_FALSE(view->FindItem(5000)->isEnabled());
    EXPECT_TRUE(view->FindItem(5001)->isVisible());
    EXPECT_TRUE(view->FindItem(5002)->isVisible());
    VMenuLayer* layers = graph3D->GetMenuLayer();
    emit layers->aboutToShow();
    EXPECT_FALSE(layers->FindItem(9001)->isEnabled());
    VMenuAxes* axes = graph3D->GetMenuAxes();
    emit axes->aboutToShow();
    EXPECT_TRUE(axes->FindItem(4003)->isVisible());
}

TEST_F(GraphMenus, DialogsAreMadeOnceAndShownAgain)
{
    VMenuLayer* layers = graph->GetMenuLayer();
    layers->FindItem(9001)->trigger();
    auto* first = graph->findChild<DlgLayers*>("dlgLayerProperties");
    ASSERT_NE(first, nullptr);
    // The dialog is modal, yet trigger() has already returned while it is open, so it is shown and
    // not run in a loop of its own.
    EXPECT_TRUE(first->isModal());
    // Hidden first, so that the visibility checked below can come only from the second trigger.
    first->hide();
    layers->FindItem(9001)->trigger();
    // A count of one proves that the second trigger found the first dialog again instead of making
    // another child of the graph.
    EXPECT_EQ(graph->findChildren<DlgLayers*>().size(), 1);
    EXPECT_TRUE(first->isVisible());
    layers->FindItem(9002)->trigger();
    auto* select = graph->findChild<DlgLayerSelect*>("dlgLayerSelect");
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->isModal());
    EXPECT_EQ(layers->GetActiveLayerDialog(), select);

    const struct {
        QAction* item;
        const char* name;
        bool modal;
    } cases[] = {
        {graph->GetMenuGraph()->FindItem(7006), "dlgLineProperties", true},
        {graph->GetMenuGraph()->FindItem(7007), "dlgContourProperties", true},
        {graph->GetMenuGraph()->FindItem(7003), "dlgSizePosition", false},
        {graph->GetMenuAxes()->FindItem(4004), "dlgAxesProperties", true},
    };
    for (const auto& c : cases) {
        // The first trigger makes the dialog and the second must reuse it; the search by object
        // name would otherwise find two.
        c.item->trigger();
        c.item->trigger();
        const QList<QDialog*> made = graph->findChildren<QDialog*>(c.name);
        ASSERT_EQ(made.size(), 1) << c.name;
        EXPECT_TRUE(made.first()->isVisible()) << c.name;
        EXPECT_EQ(made.first()->isModal(), c.modal) << c.name;
        made.first()->hide();
    }
    first->hide();
    select->hide();
}

TEST_F(GraphMenus, DataSetsShowsTheListAndHidesItWhenItShows)
{
    // The list can be had from the menu before its item was ever triggered. The item then works as
    // a switch on this one dialog.
    DlgDatasets* list = graph->GetMenuView()->GetDatasetsDialog();
    EXPECT_EQ(list->objectName(), "dlgDatasets");
    QAction* item = graph->GetMenuView()->FindItem(5000);
    item->trigger();
    EXPECT_TRUE(list->isVisible());
    item->trigger();
    EXPECT_FALSE(list->isVisible());
}

TEST_F(GraphMenus, ContourPropertiesPicksTheOnlyContourPlot)
{
    VGraphLayer* contours = graph->AddLayer("X", "Y", "Z", 0);
    ASSERT_TRUE(contours->AddContourPlot(NewContourFixture(graph.get()), false, true, true));
    QAction* item = graph->GetMenuGraph()->FindItem(7007);
    item->trigger();
    auto* dialog = graph->findChild<DlgContourProperties*>("dlgContourProperties");
    ASSERT_NE(dialog, nullptr);
    // With a single contour plot there is nothing to choose, so the dialog opens with it selected.
    EXPECT_EQ(dialog->m_lstViewPlots->selectedItems().size(), 1);
    // This plot is put on no layer, and it still counts as a second candidate. The selection is
    // worked out again at the next trigger, even though the dialog is still open.
    NewContourFixture(graph.get());
    item->trigger();
    EXPECT_TRUE(dialog->m_lstViewPlots->selectedItems().isEmpty()) << "two contour plots";
    dialog->hide();
}

TEST_F(GraphMenus, TitleAndLegendItemsDoubleClickTheirBoxes)
{
    ASSERT_TRUE(AddToLayer(NewLinePlot("Te", DoubleArray{0, 1}, DoubleArray{1, 2})));
    VMenuGraph* menu = graph->GetMenuGraph();
    // The item opens the editor by way of the title box, so the run recorded is that of the box's
    // own text dialog.
    menu->FindItem(7001)->trigger();
    EXPECT_EQ(dialogs.runs, QStringList{"DlgTextEdit"}) << "the title box's editor";
    dialogs.runs.clear();
    graph->GetMenuAxes()->FindItem(4002)->trigger();
    EXPECT_EQ(dialogs.runs, QStringList{"DlgTextEdit"}) << "the y title's editor";

    // The legend: "Hide Legend" while it shows; hiding keeps the text in step.
    VGraphTextBox* legend = Layer()->GetLegend();
    ASSERT_NE(legend, nullptr);
    // A box has two states, its own shown flag and the visibility of the widget. Both are set
    // here, and hiding the legend must clear both.
    legend->SetBoxShown(true);
    legend->show();
    Opened(menu);
    EXPECT_EQ(menu->FindItem(7010)->text(), "Hide Legend");
    menu->FindItem(7010)->trigger();
    EXPECT_FALSE(legend->IsBoxShown());
    EXPECT_FALSE(legend->isVisible());
    // Opened again because the text is brought up to date as the menu opens.
    EXPECT_EQ(Opened(menu)->FindItem(7010)->text(), "Show Legend");
}

TEST_F(GraphMenus, ALayerWithoutLegendOrAGraphWithoutTitleLeavesItemsAlone)
{
    // A layer without plots has no legend, which the assertion below makes sure of.
    VGraphLayer* empty = graph->AddLayer("X", "Y", "Z", 0);
    graph->SetActiveLayer(empty);
    ASSERT_EQ(empty->GetLegend(), nullptr);
    VMenuGraph* menu = graph->GetMenuGraph();
    // Set by hand to the text that does not fit a missing legend: if the rules touched the item,
    // it would change and the comparison would fail.
    menu->FindItem(7010)->setText("Hide Legend");
    Opened(menu);
    EXPECT_EQ(menu->FindItem(7010)->text(), "Hide Legend");
    // Must do nothing when there is no legend to show or hide.
    menu->FindItem(7010)->trigger();
    // No title box: the graph's title becomes free text.
    for (VGraphTextBox* box : graph->GetTextBoxes()) {
        box->SetKind(VGraphTextBox::FreeText);
    }
    menu->FindItem(7001)->trigger();
    menu->FindItem(7002)->trigger();
    EXPECT_TRUE(dialogs.runs.isEmpty());
}

TEST_F(GraphMenus, ShowAndHideAllReachTheGraphAndTheActiveLayerHideReachesEverySelectedBox)
{
    VGraphLayer* first = Layer();
    VGraphLayer* second = graph->AddLayer("X2", "Y2", "Z", 1);
    graph->SetActiveLayer(second);
    VMenuText* menu = graph->GetMenuText();
    for (VGraphTextBox* box : graph->GetTextBoxes() + first->GetTextBoxes() + second->GetTextBoxes()) {
        box->show();
        box->SetBoxShown(true);
    }
    menu->FindItem(6004)->trigger();
    // True only if both states of every box match. An empty list counts as all shown and as all
    // hidden.
    auto allShown = [](const QList<VGraphTextBox*>& boxes, bool shown) {
        return std::all_of(boxes.begin(), boxes.end(),
                           [&](const VGraphTextBox* b) { return b->isVisible() == shown && b->IsBoxShown() == shown; });
    };
    EXPECT_TRUE(allShown(graph->GetTextBoxes(), false));
    EXPECT_TRUE(allShown(second->GetTextBoxes(), false));
    EXPECT_TRUE(allShown(first->GetTextBoxes(), true)) << "another layer's boxes";
    menu->FindItem(6002)->trigger();
    EXPECT_TRUE(allShown(second->GetTextBoxes(), true));

    // The box is taken from the layer that is not active. Hide All stops at the active layer,
    // whereas Hide follows the selection wherever it is.
    VGraphTextBox* picked = first->GetTextBoxes().first();
    picked->SetSelected(true);
    // Passing false does not switch Hide off while a box is selected, so the selection has the
    // last word.
    menu->SetHideActive(false);
    EXPECT_TRUE(menu->FindItem(6003)->isEnabled()) << "a box is selected";
    menu->FindItem(6003)->trigger();
    EXPECT_FALSE(picked->isVisible());
    EXPECT_FALSE(menu->FindItem(6003)->isEnabled());
    EXPECT_TRUE(allShown(second->GetTextBoxes(), true));
}

TEST_F(GraphMenus, NewTextBoxAddsAFreeBoxToTheGraphAndOpensItsEditor)
{
    // The graph already has boxes of its own, such as its title, so the count is compared with the
    // one before. The new box comes last in the list.
    const qsizetype before = graph->GetTextBoxes().size();
    graph->GetMenuText()->FindItem(6001)->trigger();
    ASSERT_EQ(graph->GetTextBoxes().size(), before + 1);
    VGraphTextBox* box = graph->GetTextBoxes().last();
    EXPECT_EQ(box->GetKind(), VGraphTextBox::FreeText);
    // One step away from pure white in blue only, so it is not equal to the white of the graph's
    // background.
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(255, 255, 254));
    EXPECT_EQ(box->font().family(), "Times New Roman");
    EXPECT_EQ(box->font().pointSize(), 10);
    EXPECT_EQ(box->minimumSize(), QSize(5, 5));
    EXPECT_EQ(box->frameStyle(), QFrame::Box | QFrame::Plain);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(graph->GetMenuText()->FindItem(6003)->isEnabled());
    EXPECT_EQ(dialogs.runs, QStringList{"DlgTextEdit"});
}

TEST_F(GraphMenus, CascadeSwitchesALineLayerBackAndForth)
{
    ASSERT_TRUE(AddToLayer(NewLinePlot("a", DoubleArray{0, 1}, DoubleArray{1, 2})));
    ASSERT_TRUE(AddToLayer(NewLinePlot("b", DoubleArray{0, 1}, DoubleArray{2, 3})));
    // One item serves both ways: the first trigger cascades the layer and the second undoes it. In
    // the table above this is the pair of types 1 and 3, with the texts `Make Cascade` and
    // `UnCascade`.
    QAction* item = graph->GetMenuGraph()->FindItem(7005);
    item->trigger();
    EXPECT_TRUE(Layer()->IsCascade());
    item->trigger();
    EXPECT_FALSE(Layer()->IsCascade());
}

TEST_F(GraphMenus, EditHelpAndTheAboutBox)
{
    graph->GetMenuEdit()->GetCopyGraphAction()->trigger();
    // Copying cannot work in this setting, and the user has to be told so; doing nothing silently
    // would fail here.
    EXPECT_EQ(messages.Texts(),
              QStringList{"Copy Graph is not available: the graph control could not be created."});

    QStringList pages;
    // Replaces the launcher, so that the address is recorded and no browser starts.
    SetPlotHelpLauncher([&](const QString& url, QWidget*) { pages << url; });
    VGLGraphWidget::SetPlotHelpPath("/opt/didevod/html");
    graph->GetMenuHelp()->FindItem(6501)->trigger();
    // Launcher and path are shared by all graphs, so both are put back before anything is checked.
    // The launcher also refers to `pages`, a local, and must not outlive it.
    SetPlotHelpLauncher(nullptr);
    VGLGraphWidget::SetPlotHelpPath(QString());
    EXPECT_EQ(pages, QStringList{"/opt/didevod/html/VeltarPlot/index.html"});

    VMenuHelp* help = graph->GetMenuHelp();
    help->FindItem(6502)->trigger();
    // The box is looked up after the trigger and checked for null, since the label search below
    // goes through it.
    ASSERT_NE(help->GetAboutBox(), nullptr);
    EXPECT_EQ(help->GetAboutBox()->findChild<QLabel*>("m_versionLabel")->text(), "Version 4.2.4");
    EXPECT_TRUE(help->GetAboutBox()->isVisible());
    help->GetAboutBox()->hide();
}

}  // namespace
