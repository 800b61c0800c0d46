#pragma once

// Colour maps: functions from a normalised value in [0, 1] to a colour, for
// contour plots, image planes and colour-bar legends. Each map class supplies
// only MapValue; the base class normalises data, fills RGBA arrays and draws
// the ten-band pixmap that legends and dialogs show.
//
// One process-wide registry holds the maps under integer ids; plots and
// dialogs store a map's id or name and look the map up when they need colours.

#include "plot/double_array.h"

#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class VColorBar {
public:
    VColorBar(const QString& name, int id, float alpha);
    VColorBar(const VColorBar& other) = default;
    VColorBar& operator=(const VColorBar& other) = delete;
    virtual ~VColorBar() = default;
    // A copy of the map, formula included, for windows that derive their own.
    virtual VColorBar* Clone() const { return new VColorBar(*this); }

    // The colours of n values into rgba (4 floats per value), scaled as
    // NormalizeValues scales them: a part of an array is coloured as the
    // whole array colours it.
    void ColourValues(const double* values, int n, double max, double min, bool log, bool reverse,
                      float* rgba) const;
    // One RGBA array (4 floats per value) per input array.
    virtual std::vector<std::vector<float>> MakeColorArray(
        const std::vector<DoubleArray>& arrays, double max, double min, bool log, bool reverse) const;
    // The map as ten solid bands, t = 0 at the bottom (vertical) or the left.
    virtual QPixmap MakePixmap(int width, int height, bool vertical, bool reverse) const;
    // Four floats per value into rgba; with reverse, the colour of 1 - t.
    virtual void MapValues(const double* t, int n, float* rgba, bool reverse) const;
    // Values scaled to [0, 1] over min..max (their logarithms with log set).
    // Values at or below 0 on a log scale, and values of an empty or
    // undefined range, give 0: the lowest colour.
    virtual std::vector<double> NormalizeValues(const double* values, int n, double max, double min,
                                                bool log) const;
    virtual std::vector<double> NormalizeArray(const DoubleArray& values, double max, double min,
                                               bool log) const;
    virtual void SetAlpha(float alpha) { alpha_ = alpha; }
    virtual void SetName(const QString& name) { name_ = name; }
    virtual void SetId(int id) { id_ = id; }
    virtual void SetShownInLists(bool shown) { shownInLists_ = shown; }
    // The map's formula; t is in [0, 1].
    virtual void MapValue(double t, float* r, float* g, float* b) const;

    // Kept for the callers that pass a post-processing mode; no map uses it.
    void SetPostProcessing(int) {}

    const QString& GetName() const { return name_; }
    int GetId() const { return id_; }
    float GetAlpha() const { return alpha_; }
    bool IsShownInLists() const { return shownInLists_; }

private:
    QString name_;
    int id_;
    float alpha_;
    bool shownInLists_ = true;
};

// Registers the sixteen built-in maps (ids 0 to 15) when the registry is empty.
void InitColorBars();
// Adds a map under the next free key (the registry's size) and sets whether
// dialogs list it. The registry owns the map.
void RegisterColorBar(VColorBar* map, bool shown);
// The map under id, or the one under 0 (after InitColorBars) when there is none.
VColorBar* GetColorBar(int id);
// The first map with exactly this name, or the one under 0.
VColorBar* FindColorBar(const QString& name);
// The key of the first map with this name, or -1.
int GetColorBarId(const QString& name);
// The name of the map under id, or a null string.
QString GetColorBarName(int id);
// Number of registered maps.
int ColorBarCount();
