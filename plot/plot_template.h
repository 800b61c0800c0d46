#pragma once

// A plot template: the look of a graph as plain records (template_settings.h)
// with the list of item ids it carries, and optionally the plotted data
// (VPTemplateWData). A graph widget may carry one; it does not own it.

#include "plot/template_settings.h"

#include <QList>
#include <QString>

class VPTemplate {
public:
    VPTemplate() = default;
    virtual ~VPTemplate() = default;
    VPTemplate(const VPTemplate&) = delete;
    VPTemplate& operator=(const VPTemplate&) = delete;

    QList<int> GetIdList() const { return idList_; }
    bool HasItem(int id) const { return idList_.contains(id); }
    void SetIdList(const QList<int>& ids) { idList_ = ids; }

    // The first record with the key, or null.
    LayerSettings* FindLayerSettings(int layerNumber);
    AxisSettings* FindAxisSettings(int layerNumber, int axisIndex);
    TickSettings* FindTickSettings(int layerNumber, int axisIndex);
    TickLabelSettings* FindTickLabelSettings(int layerNumber, int axisIndex);
    LineSettings* FindLineSettings(int layerNumber, int plotIndex);
    ContourSettings* FindContourSettings(int layerNumber);

    GraphSettings& Graph() { return graph_; }
    QList<LayerSettings>& Layers() { return layers_; }
    QList<AxisSettings>& Axes() { return axes_; }
    QList<TickSettings>& Ticks() { return ticks_; }
    QList<TickLabelSettings>& TickLabels() { return tickLabels_; }
    QList<LineSettings>& Lines() { return lines_; }
    QList<ContourSettings>& Contours() { return contours_; }
    QList<OtherTextSettings>& OtherTexts() { return otherTexts_; }

    int GetLayerCount() const { return graph_.layerCount; }
    QString GetFileName() const { return fileName_; }
    QString GetDirectory() const { return directory_; }
    // File name and directory from a path.
    void SetPath(const QString& path);

private:
    QList<int> idList_;
    GraphSettings graph_;
    QList<LayerSettings> layers_;
    QList<AxisSettings> axes_;
    QList<TickSettings> ticks_;
    QList<TickLabelSettings> tickLabels_;
    QList<LineSettings> lines_;
    QList<ContourSettings> contours_;
    QList<OtherTextSettings> otherTexts_;
    QString fileName_;
    QString directory_;
};

class VPTemplateWData : public VPTemplate {
public:
    QList<DataSettings2D>& DataSets() { return dataSets_; }
    QList<PlotIDSettings>& PlotIds() { return plotIds_; }
    QList<ContourDataSettings>& ContourDataSets() { return contourDataSets_; }

private:
    QList<DataSettings2D> dataSets_;
    QList<PlotIDSettings> plotIds_;
    QList<ContourDataSettings> contourDataSets_;
};
