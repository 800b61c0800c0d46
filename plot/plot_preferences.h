#pragma once

// The defaults that the plotting library gives to new layers, axes, titles
// and legends. Every graph widget owns one PlotPreferences made with these
// defaults, and every layer owns a copy of its graph's.

#include "plot/vector3d.h"

#include <QFont>

#include <memory>

// Default axis settings.
class AxisPreferences {
public:
    AxisPreferences();
    virtual ~AxisPreferences() = default;
    AxisPreferences(const AxisPreferences&) = default;
    AxisPreferences& operator=(const AxisPreferences&) = default;

    // The values below; returns true.
    bool SetDefaults();

    int m_axisType;        // 0 linear, 1 logarithmic
    int m_tickType;        // 0 in, 1 out, 2 in and out
    int m_axisPosition;    // 0 all sides, 1 left and bottom, 2 right and top
    QFont m_axisTitleFont;
    QFont m_tickLabelFont;
    int m_tickStyle;       // 0 automatic, 1 decimal, 2 scientific, 3 engineering
    int m_decimalDigits;   // -1 automatic
    int m_exponentDigits;  // -1 automatic
    int m_expCase;         // 0 lower case
    bool m_showAxis;
    bool m_showTicks;
    bool m_showLabels;
    bool m_showTitles;
};

// Default legend font of a layer.
class LayerPreferences {
public:
    LayerPreferences();
    virtual ~LayerPreferences() = default;
    LayerPreferences(const LayerPreferences&) = default;
    LayerPreferences& operator=(const LayerPreferences&) = default;

    void SetDefaults();
    QFont GetLegendFont() const { return m_legendFont; }

    QFont m_legendFont;
};

class PlotPreferences {
public:
    PlotPreferences();
    // Copies the axis and layer preferences, origin, axes lengths, maximum
    // linear range and title font.
    PlotPreferences(const PlotPreferences& other);
    virtual ~PlotPreferences();
    PlotPreferences& operator=(const PlotPreferences&) = delete;

    AxisPreferences* GetAxisPreferences() const { return m_axisPrefs.get(); }
    LayerPreferences* GetLayerPreferences() const { return m_layerPrefs.get(); }
    VVector3D GetOrigin() const { return m_origin; }
    VVector3D GetAxesLength() const { return m_axesLength; }
    double GetMaxLinearRange() const { return m_maxLinearRange; }
    QFont GetTitleFont() const { return m_titleFont; }

    int m_format = 2;

private:
    std::unique_ptr<AxisPreferences> m_axisPrefs;
    std::unique_ptr<LayerPreferences> m_layerPrefs;
    VVector3D m_origin;
    VVector3D m_axesLength;
    double m_maxLinearRange;
    QFont m_titleFont;
};
