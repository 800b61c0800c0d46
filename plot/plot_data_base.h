#pragma once

// The common base of everything a graph layer holds and draws: line plots
// (VPlotData) and contour plots. A plot has a process-wide id (the first plot
// gets 1; ids are never reused), the id of the data set it draws, the layer
// that holds it (null while in none), its data ranges, its name and display
// flags. Ranges start empty: minima at the largest double, maxima at its
// negative.

#include "plot/draw_mode.h"
#include "plot/vector3d.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QDataStream;
class QTextStream;
class SelectedItem;
class VGLGraphWidget;
class VGraphLayer;

class PlotDataBase : public QObject {
    Q_OBJECT

public:
    PlotDataBase();
    ~PlotDataBase() override;

    virtual void Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool highlight);
    virtual void SetDataName(const QString& name);
    virtual void SetLayer(VGraphLayer* layer);
    // The three setters below repaint the layer's graph when asked.
    virtual void SetName(const QString& name, bool repaint);
    virtual void SetVisible(bool visible, bool repaint);
    virtual void SetLegendWhenHidden(bool on, bool repaint);
    virtual void SetExtraFlag(bool on);
    virtual void SetUserData(const QVariant& data);
    virtual VVector3D& GetRangeMin() { return rangeMin_; }
    virtual VVector3D& GetRangeMinPositive() { return rangeMinPositive_; }
    virtual VVector3D& GetRangeMax() { return rangeMax_; }
    virtual QString GetLegendText() const;
    virtual VGraphLayer* GetLayer() const { return layer_; }
    virtual QString GetName() const { return name_; }
    virtual int GetId() const { return id_; }
    virtual bool IsVisible() const { return visible_; }
    virtual bool GetLegendWhenHidden() const { return legendWhenHidden_; }
    // When set, a layer that brings the plot into a graph for the first time
    // gives it a name unique within the graph.
    virtual bool GetExtraFlag() const { return extraFlag_; }
    virtual QVariant GetUserData() const { return userData_; }
    virtual void WriteAscii(QTextStream& stream, int format) const;
    virtual void DataChanged();
    virtual void GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const;
    // Version 100, plot id, int8 visible, int8 legend-when-hidden.
    virtual void Write(QDataStream& stream) const;
    virtual void UpdateRange();

    int GetDataSetId() const { return dataSetId_; }
    // Users drop plots that are not valid.
    bool IsValid() const { return valid_; }

protected:
    void SetDataSetId(int id) { dataSetId_ = id; }
    void SetValid(bool valid) { valid_ = valid; }
    // Ranges back to empty.
    void ClearRanges();
    void RepaintLayerGraph(bool repaint) const;

private:
    int id_;
    int dataSetId_ = -1;
    VGraphLayer* layer_ = nullptr;
    VVector3D rangeMin_;
    VVector3D rangeMinPositive_;
    VVector3D rangeMax_;
    QString name_;
    bool valid_ = true;
    bool visible_ = true;
    bool legendWhenHidden_ = false;
    bool extraFlag_ = true;
    QVariant userData_;
};
