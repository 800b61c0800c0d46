// The graph's part of a template file's graph block: its layers' headers,
// then the graph's own records of the item ids the template saves.

#include "plot/graph_widget.h"

#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/plot_template.h"
#include "plot/shade_region_overlay.h"
#include "plot/stream_helpers.h"
#include "plot/template_tags.h"

#include <QDataStream>

void VGLGraphWidget::WriteLayers(QDataStream& stream) const
{
    // The count comes first so that a reader knows how many layer records follow. The cast fixes
    // it at 32 bits, whatever type size() returns.
    stream << qint32(layers_.size());
    for (const VGraphLayer* layer : layers_) {
        stream << TemplateTag::kLayerRecord << TemplateVersion::kLayerRecord;
        layer->WriteLayerHeader(stream);
    }
}

void VGLGraphWidget::WriteDimension(QDataStream& stream) const
{
    // The flag is false for every graph, and WriteGraph puts it at the very start.
    WriteFlag8(stream, false);
}

void VGLGraphWidget::WriteGraph(QDataStream& stream, const QList<int>& ids) const
{
    using namespace TemplateTag;
    WriteDimension(stream);
    const bool hasTemplate = template_ != nullptr && !template_->GetFileName().isEmpty();
    // Tells a reader whether the file name and directory strings follow.
    WriteFlag8(stream, hasTemplate);
    if (hasTemplate) {
        stream << template_->GetFileName() << template_->GetDirectory();
    }
    // From here the optional parts start with a tag, so those not asked for can simply be absent.
    // The order is fixed by this code, not by the order of ids.
    if (ids.contains(TemplateItem::kGraphOffset)) {
        stream << kGraphOrigin;
        graphOffset_.WriteTo(stream);
    }
    if (ids.contains(TemplateItem::kGraphSize)) {
        stream << kAxesLength;
        graphSize_.WriteTo(stream);
    }
    const bool titleFont = ids.contains(TemplateItem::kTitleFont);
    const bool titleText = ids.contains(TemplateItem::kTitleText);
    const VGraphTextBox* title = FirstTextBoxOfKind(VGraphTextBox::GraphTitle);
    if (title != nullptr && (titleFont || titleText)) {
        if (titleFont) {
            stream << kTitleFont;
            title->WriteFont(stream);
            stream << kTitlePosition;
            title->WritePlacement(stream);
        }
        if (titleText) {
            stream << kTitleLines;
            title->WriteLines(stream);
        }
        // Written once if the font, the text or both were asked for, and always after them.
        stream << kTitleGeometry;
        title->WriteSettings(stream);
    }
    if (ids.contains(TemplateItem::kFreeText)) {
        for (const VGraphTextBox* box : textBoxes_) {
            if (box->GetKind() == VGraphTextBox::FreeText) {
                // Each free text box gets its own tag and no count is written, unlike the shaded
                // regions below.
                stream << kFreeText;
                box->WriteFont(stream);
                box->WritePlacement(stream);
                box->WriteLines(stream);
                box->WriteSettings(stream);
            }
        }
    }
    // With no regions nothing is written, not even a count of 0.
    if (ids.contains(TemplateItem::kShadeRegions) && shadeOverlay_->HasRegions()) {
        stream << kShadeRegions << qint32(shadeOverlay_->GetRegions().size());
        for (const ShadeRegion& region : shadeOverlay_->GetRegions()) {
            region.Write(stream);
        }
    }
    for (const VGraphLayer* layer : layers_) {
        // Called for every layer whatever ids holds; the list is passed on to the layer.
        layer->WriteLegendSettings(stream, ids);
    }
}
