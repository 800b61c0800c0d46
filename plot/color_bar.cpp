/*
 * Turns numbers into colours and keeps the list of colour maps to choose from. Values are scaled
 * to t between 0 and 1, linearly or by logarithm, and the virtual MapValue turns each t into red,
 * green and blue, to which the map's alpha is added. The registry owns the maps under consecutive
 * keys starting at 0, and key 0 is the fallback for unknown ids. InitColorBars has to run before
 * other maps are registered or names are looked up, because it fills only an empty registry.
 */
#include "plot/color_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Tied to the step of 0.1 in MakePixmap: ten steps cover t from 0 to 0.9, so the two must change
// together.
constexpr int kBandCount = 10;

float Clamp(double v, double lo, double hi)
{
    return static_cast<float>(std::clamp(v, lo, hi));
}

// Keys in ascending order: the registry's iteration order.
std::map<int, std::unique_ptr<VColorBar>>& Registry()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::map<int, std::unique_ptr<VColorBar>> registry;
    return registry;
}

// A map given by one formula.
template <typename Formula>
class FormulaColorBar : public VColorBar {
public:
    FormulaColorBar(const QString& name, int id) : VColorBar(name, id, 1.0f) {}
    // The copy keeps name, id and alpha, belongs to the caller and is not entered in the registry.
    VColorBar* Clone() const override { return new FormulaColorBar(*this); }
    void MapValue(double t, float* r, float* g, float* b) const override { Formula::Apply(t, r, g, b); }
};

// Blue (t = 0), cyan (0.25), green (0.5), yellow (0.75) and red (1), one channel moving in each
// quarter. The clamps hold the other channels flat: at t = 0 blue computes to 2 and is cut to 1.
struct StandardFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        if (t < 0.5) {
            *r = 0.0f;
            *g = static_cast<float>(std::min(4.0 * t, 1.0));
            *b = Clamp(2.0 - 4.0 * t, 0.0, 1.0);
        } else {
            *r = Clamp(4.0 * t - 2.0, 0.0, 1.0);
            *g = Clamp(4.0 - 4.0 * t, 0.0, 1.0);
            *b = 0.0f;
        }
    }
};

// The same ramp of slope 4 for each channel, shifted by a quarter of the range. The pieces join at
// their limits, for example red is 4 * 0.375 - 1.5 = 0 where it starts and 1 at 0.625. Both ends
// are darkened: blue is 0.5 at t = 0 and red is 0.5 at t = 1.
struct JetFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        double red = 0.0;
        if (t > 0.875) {
            red = 4.5 - 4.0 * t;
        } else if (t > 0.625) {
            red = 1.0;
        } else if (t > 0.375) {
            red = 4.0 * t - 1.5;
        }
        double green = 0.0;
        if (t > 0.875) {
            green = 0.0;
        } else if (t > 0.625) {
            green = 3.5 - 4.0 * t;
        } else if (t > 0.375) {
            green = 1.0;
        } else if (t > 0.125) {
            green = 4.0 * t - 0.5;
        }
        double blue = 4.0 * t + 0.5;
        if (t > 0.625) {
            blue = 0.0;
        } else if (t > 0.375) {
            blue = 2.5 - 4.0 * t;
        } else if (t > 0.125) {
            blue = 1.0;
        }
        *r = static_cast<float>(red);
        *g = static_cast<float>(green);
        *b = static_cast<float>(blue);
    }
};

// Red at t = 0, yellow at 0.4, green at 0.6, blue at 0.8, and violet (red 2/3, blue 1) at the end.
// The starting values are the branch below 0.4; the tests run from the top down, so each needs
// only its lower limit.
struct RainbowFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        double red = 1.0, green = 2.5 * t, blue = 0.0;
        if (t >= 0.8) {
            red = (10.0 * t - 8.0) / 3.0;
            green = 0.0;
            blue = 1.0;
        } else if (t >= 0.6) {
            red = 0.0;
            green = 4.0 - 5.0 * t;
            blue = 5.0 * t - 3.0;
        } else if (t >= 0.4) {
            red = 3.0 - 5.0 * t;
            green = 1.0;
        }
        *r = static_cast<float>(red);
        *g = static_cast<float>(green);
        *b = static_cast<float>(blue);
    }
};

struct CopperFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        // All channels scale with one factor, so the hue stays fixed. The floor of 0.1 keeps the
        // lowest values from turning black.
        const double c = std::clamp(t, 0.1, 1.0);
        *r = static_cast<float>(c);
        *g = static_cast<float>(0.74 * c);
        *b = static_cast<float>(0.37 * c);
    }
};

// The single-hue maps: one channel (or red and green) rises from 0.1 to 1.
template <bool Red, bool Green, bool Blue>
struct HueFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        const float c = Clamp(t, 0.1, 1.0);
        *r = Red ? c : 0.0f;
        *g = Green ? c : 0.0f;
        *b = Blue ? c : 0.0f;
    }
};

// Light at t = 0, dark at t = 1.
struct GrayFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = *g = *b = Clamp(1.0 - t, 0.1, 0.9);
    }
};

// The channels rise in turn: red reaches 1 at t = 0.4, green at 0.8 and blue at 1, so the map ends
// in white.
struct HotFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = static_cast<float>(t < 0.4 ? 2.25 * t + 0.1 : 1.0);
        *g = static_cast<float>(t <= 0.4 ? 0.1 : (t <= 0.8 ? 2.5 * t - 1.0 : 1.0));
        *b = static_cast<float>(t <= 0.8 ? 0.1 : 5.0 * t - 4.0);
    }
};

struct CoolFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = static_cast<float>(t);
        *g = static_cast<float>(1.0 - t);
        *b = 1.0f;
    }
};

// Black to white with a blue tint between: blue has the steep slope first, then green, then red.
// kSteep is rounded so that the pieces meet: 1.20833 * 0.375 and 0.875 * 0.375 + 0.125 both give
// about 0.453.
struct BoneFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        constexpr double kSteep = 1.20833;
        *r = static_cast<float>(t < 0.75 ? 0.875 * t : 1.375 * t - 0.375);
        *g = static_cast<float>(t < 0.375 ? 0.875 * t : (t < 0.75 ? kSteep * t - 0.125 : 0.875 * t + 0.125));
        *b = static_cast<float>(t < 0.375 ? kSteep * t : 0.875 * t + 0.125);
    }
};

struct SpringFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = 1.0f;
        *g = static_cast<float>(t);
        *b = static_cast<float>(1.0 - t);
    }
};

struct SummerFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = static_cast<float>(t);
        *g = static_cast<float>((t + 1.0) / 2.0);
        *b = 0.4f;
    }
};

struct AutumnFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = 1.0f;
        *g = static_cast<float>(t);
        *b = 0.0f;
    }
};

struct WinterFormula {
    static void Apply(double t, float* r, float* g, float* b)
    {
        *r = 0.0f;
        *g = static_cast<float>(t);
        *b = static_cast<float>(1.0 - t / 2.0);
    }
};

template <typename Formula>
void AddBuiltIn(const char* name)
{
    // Read before the insertion below enlarges the registry, so the map's own id equals its key.
    const int id = static_cast<int>(Registry().size());
    Registry()[id] = std::make_unique<FormulaColorBar<Formula>>(QString::fromLatin1(name), id);
}

}  // namespace

VColorBar::VColorBar(const QString& name, int id, float alpha) : name_(name), id_(id), alpha_(alpha) {}

// Gives one t per value, within 0 to 1 even for values beyond the limits. Note that max comes
// before min in the parameters. On a log scale from 1 to 1000, the value 100 gives (2 - 0) / 3,
// about 0.67.
std::vector<double> VColorBar::NormalizeValues(const double* values, int n, double max, double min,
                                               bool log) const
{
    // A negative n would become a huge size in the conversion, so it counts as 0.
    std::vector<double> t(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    const double lo = log ? std::log10(min) : min;
    const double hi = log ? std::log10(max) : max;
    const double range = hi - lo;
    for (int i = 0; i < n; ++i) {
        double value = 0.0;
        const bool defined = !log || values[i] > 0.0;
        const double x = log && defined ? std::log10(values[i]) : values[i];
        if (!defined) {
            value = 0.0;
        } else if (range == 0.0) {
            // A range of one value (a uniform image) shows that value in the
            // middle colour, neither low nor high; others lie beyond it.
            value = x < lo ? 0.0 : (x > hi ? 1.0 : 0.5);
        } else {
            // With max below min both differences change sign, so the scale simply runs the other
            // way.
            value = (x - lo) / range;
        }
        // An undefined t (a log range reaching 0 or below) takes the lowest
        // colour, like the values at or below 0.
        t[static_cast<std::size_t>(i)] = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    }
    return t;
}

std::vector<double> VColorBar::NormalizeArray(const DoubleArray& values, double max, double min, bool log) const
{
    return NormalizeValues(values.Values().data(), values.size(), max, min, log);
}

// Writes nothing: for a map that does not override it, the colour channels keep what the caller's
// buffer held.
void VColorBar::MapValue(double, float*, float*, float*) const {}

// `rgba` must have room for 4 * n floats. Reversing mirrors t, so 0.25 takes the colour of 0.75;
// alpha is unaffected.
void VColorBar::MapValues(const double* t, int n, float* rgba, bool reverse) const
{
    for (int i = 0; i < n; ++i) {
        float* colour = rgba + 4 * i;
        MapValue(reverse ? 1.0 - t[i] : t[i], colour, colour + 1, colour + 2);
        colour[3] = alpha_;
    }
}

void VColorBar::ColourValues(const double* values, int n, double max, double min, bool log, bool reverse,
                             float* rgba) const
{
    const std::vector<double> t = NormalizeValues(values, n, max, min, log);
    MapValues(t.data(), n, rgba, reverse);
}

// All arrays share one pair of limits, so equal values get equal colours across them. Each result
// holds four floats per value.
std::vector<std::vector<float>> VColorBar::MakeColorArray(const std::vector<DoubleArray>& arrays, double max,
                                                          double min, bool log, bool reverse) const
{
    std::vector<std::vector<float>> colours;
    colours.reserve(arrays.size());
    for (const DoubleArray& values : arrays) {
        std::vector<float> rgba(4 * static_cast<std::size_t>(values.size()));
        ColourValues(values.Values().data(), values.size(), max, min, log, reverse, rgba.data());
        colours.push_back(std::move(rgba));
    }
    return colours;
}

QPixmap VColorBar::MakePixmap(int width, int height, bool vertical, bool reverse) const
{
    double t[kBandCount];
    double value = 0.0;
    for (double& band : t) {
        band = value;
        value += 0.1;
    }
    float rgba[4 * kBandCount];
    MapValues(t, kBandCount, rgba, reverse);

    // At least one pixel each way, since a QPainter cannot paint on a null pixmap.
    QPixmap pixmap(std::max(width, 1), std::max(height, 1));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Whole pixels only; the remainder stays transparent. A vertical bar 105 high has bands of 10
    // and leaves its top 5 rows clear.
    const int bandHeight = height / kBandCount;
    const int bandWidth = width / kBandCount;
    for (int i = 0; i < kBandCount; ++i) {
        const float* c = rgba + 4 * i;
        const QColor colour(static_cast<int>(c[0] * 255.0f), static_cast<int>(c[1] * 255.0f),
                            static_cast<int>(c[2] * 255.0f), static_cast<int>(c[3] * 255.0f));
        if (vertical) {
            // Pixmap rows count downwards, so band 0 is placed at the bottom and values grow
            // upwards.
            painter.fillRect(0, height - bandHeight * (i + 1), width, bandHeight, colour);
        } else {
            painter.fillRect(bandWidth * i, 0, bandWidth, height, colour);
        }
    }
    return pixmap;
}

void InitColorBars()
{
    if (!Registry().empty()) {
        return;
    }
    // The order of these calls fixes the ids, from 0 for the first to 15 for the last. Inserting
    // one in the middle would renumber those after it, and the first is also the fallback.
    AddBuiltIn<StandardFormula>("Default");
    AddBuiltIn<JetFormula>("Jet");
    AddBuiltIn<RainbowFormula>("Rainbow");
    AddBuiltIn<CopperFormula>("Copper");
    AddBuiltIn<HueFormula<true, true, false>>("Yellow");
    AddBuiltIn<HueFormula<true, false, false>>("Red");
    AddBuiltIn<HueFormula<false, true, false>>("Green");
    AddBuiltIn<HueFormula<false, false, true>>("Blue");
    AddBuiltIn<GrayFormula>("Grayscale");
    AddBuiltIn<HotFormula>("Hot");
    AddBuiltIn<CoolFormula>("Cool");
    AddBuiltIn<BoneFormula>("Bone");
    AddBuiltIn<SpringFormula>("Spring");
    AddBuiltIn<SummerFormula>("Summer");
    AddBuiltIn<AutumnFormula>("Autumn");
    AddBuiltIn<WinterFormula>("Winter");
}

// Takes ownership of the map, which the caller must not delete; a null one is ignored.
void RegisterColorBar(VColorBar* map, bool shown)
{
    if (map == nullptr) {
        return;
    }
    map->SetShownInLists(shown);
    // Nothing is ever removed, so the size is the next free key, 16 right after the built-ins. It
    // may differ from the id the map was constructed with; look-ups go by the key.
    const int key = static_cast<int>(Registry().size());
    Registry()[key].reset(map);
}

VColorBar* GetColorBar(int id)
{
    auto& registry = Registry();
    auto found = registry.find(id);
    if (found == registry.end()) {
        // Fills the registry if it was empty and otherwise does nothing. Either way key 0 then
        // exists, so the result is not null; it stays owned by the registry.
        InitColorBars();
        found = registry.find(0);
    }
    return found->second.get();
}

VColorBar* FindColorBar(const QString& name)
{
    const int id = GetColorBarId(name);
    return GetColorBar(id < 0 ? 0 : id);
}

// Returns the registry key, not the map's own id. Where names repeat, the lowest key wins; an
// unknown name gives -1.
int GetColorBarId(const QString& name)
{
    for (const auto& [key, map] : Registry()) {
        if (map->GetName() == name) {
            return key;
        }
    }
    return -1;
}

QString GetColorBarName(int id)
{
    // Unlike GetColorBar, an unknown id has no fallback here and gives an empty name.
    const auto found = Registry().find(id);
    return found == Registry().end() ? QString() : found->second->GetName();
}

int ColorBarCount()
{
    return static_cast<int>(Registry().size());
}
