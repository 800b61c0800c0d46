#include "plot/plot_preferences.h"

namespace {

// A preferences font: the family and size with normal weight, upright.
QFont PreferencesFont(const QString& family, int pointSize, QFont::StyleHint hint, int strategy)
{
    QFont font(family, pointSize, QFont::Normal, false);
    font.setStyleHint(hint, QFont::StyleStrategy(strategy));
    return font;
}

}  // namespace

AxisPreferences::AxisPreferences()
{
    SetDefaults();
}

bool AxisPreferences::SetDefaults()
{
    m_axisType = 0;
    m_tickType = 0;
    m_axisPosition = 0;
    m_axisTitleFont = PreferencesFont(QStringLiteral("Times New Roman"), 8, QFont::AnyStyle, 0x48);
    m_tickLabelFont = PreferencesFont(QStringLiteral("Courier New"), 8, QFont::TypeWriter, 0x240);
    m_tickStyle = 0;
    m_decimalDigits = -1;
    m_exponentDigits = -1;
    m_expCase = 0;
    m_showAxis = true;
    m_showTicks = true;
    m_showLabels = true;
    m_showTitles = true;
    return true;
}

LayerPreferences::LayerPreferences()
{
    SetDefaults();
}

void LayerPreferences::SetDefaults()
{
    m_legendFont = PreferencesFont(QStringLiteral("Times New Roman"), 8, QFont::AnyStyle, QFont::PreferDefault);
}

PlotPreferences::PlotPreferences()
    : m_axisPrefs(std::make_unique<AxisPreferences>()),
      m_layerPrefs(std::make_unique<LayerPreferences>()),
      m_origin(15, 20, 20),
      m_axesLength(70, 70, 70),
      m_maxLinearRange(-1.0),
      m_titleFont(PreferencesFont(QStringLiteral("Times New Roman"), 12, QFont::AnyStyle, QFont::PreferDefault))
{
}

PlotPreferences::PlotPreferences(const PlotPreferences& other)
    : m_axisPrefs(std::make_unique<AxisPreferences>(*other.m_axisPrefs)),
      m_layerPrefs(std::make_unique<LayerPreferences>(*other.m_layerPrefs)),
      m_origin(other.m_origin.x(), other.m_origin.y(), other.m_origin.z()),
      m_axesLength(other.m_axesLength.x(), other.m_axesLength.y(), other.m_axesLength.z()),
      m_maxLinearRange(other.m_maxLinearRange),
      m_titleFont(other.m_titleFont)
{
}

PlotPreferences::~PlotPreferences() = default;
