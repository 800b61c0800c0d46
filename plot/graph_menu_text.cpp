// The Text menu: free text boxes, and showing and hiding the graph's boxes.

#include "plot/graph_menus.h"

#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

namespace {

constexpr int kHideItem = 6003;
const QColor kFreeTextBackground(255, 255, 254);

}  // namespace

VMenuText::VMenuText(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name)
{
    InsertItem(6001, QStringLiteral("New Text Box"), &VMenuText::NewBox);
    addSeparator();
    InsertItem(6002, QStringLiteral("Show All"), &VMenuText::ShowAll);
    InsertItem(kHideItem, QStringLiteral("Hide"), &VMenuText::Hide);
    InsertItem(6004, QStringLiteral("Hide All"), &VMenuText::HideAll);
    SetItemEnabled(kHideItem, false);
}

QList<VGraphTextBox*> VMenuText::TextBoxes(bool allLayers) const
{
    QList<VGraphTextBox*> boxes = GetGraph()->GetTextBoxes();
    if (allLayers) {
        for (const VGraphLayer* layer : GetGraph()->GetLayers()) {
            boxes += layer->GetTextBoxes();
        }
    } else if (const VGraphLayer* active = GetGraph()->GetActiveLayer()) {
        boxes += active->GetTextBoxes();
    }
    return boxes;
}

void VMenuText::ShowBoxes(const QList<VGraphTextBox*>& boxes, bool shown)
{
    for (VGraphTextBox* box : boxes) {
        box->setVisible(shown);
        box->SetBoxShown(shown);
    }
}

void VMenuText::NewBox()
{
    VGLGraphWidget* graph = GetGraph();
    auto* box = new VGraphTextBox(graph->GetActiveLayer(), graph);
    box->SetKind(VGraphTextBox::FreeText);
    QPalette background = box->palette();
    background.setColor(QPalette::Window, kFreeTextBackground);
    box->setPalette(background);
    box->setMinimumSize(5, 5);
    box->setGeometry(0, 0, 40, 40);
    box->SetBoxRect(box->contentsRect());
    box->SetLines({});
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    graph->AddTextBox(box);
    box->setFont(QFont(QStringLiteral("Times New Roman"), 10, QFont::Normal, false));
    box->SetSelected(true);
    SetHideActive(true);
    box->Relayout(graph->width(), graph->height());
    box->show();
    box->SimulateDoubleClick();
}

void VMenuText::ShowAll()
{
    ShowBoxes(TextBoxes(false), true);
}

void VMenuText::Hide()
{
    QList<VGraphTextBox*> selected;
    for (VGraphTextBox* box : TextBoxes(true)) {
        if (box->IsSelected()) {
            selected.append(box);
        }
    }
    ShowBoxes(selected, false);
    SetItemEnabled(kHideItem, false);
}

void VMenuText::HideAll()
{
    ShowBoxes(TextBoxes(false), false);
    SetItemEnabled(kHideItem, false);
}

void VMenuText::SetHideActive(bool active)
{
    if (active) {
        SetItemEnabled(kHideItem, true);
        return;
    }
    const QList<VGraphTextBox*> boxes = TextBoxes(true);
    SetItemEnabled(kHideItem,
                   std::any_of(boxes.begin(), boxes.end(), [](const VGraphTextBox* box) { return box->IsSelected(); }));
}
