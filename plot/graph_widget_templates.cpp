// Applying a template set on the graph: further layers and free text boxes,
// then the data of a template that carries it.

#include "plot/graph_widget.h"

#include "plot/graph_text_box.h"
#include "plot/plot_template.h"

void VGLGraphWidget::ApplyTemplate()
{
    if (template_ == nullptr) {
        return;
    }
    ApplyTemplateLayers();
    ApplyTemplateFreeTexts();
    RebuildDataFromSettings();
}

void VGLGraphWidget::ApplyTemplateFreeTexts()
{
    for (const OtherTextSettings& text : template_->Graph().otherTexts) {
        VGraphTextBox* box = NewGraphTextBox(activeLayer_, VGraphTextBox::FreeText, text.font, text.lines, nullptr);
        box->SetFramed(text.geometry.framed);
        box->SetPlacement(text.placement);
        box->SetUserResized(text.userResized);
        box->SetRotation(text.geometry.rotation);
        textBoxes_.append(box);
    }
}
