/*
 * Sets up, copies and edits the default plot settings, and keeps a register of templates. A
 * PlotPreferences owns one axis part and one layer part; assignment copies into the existing
 * parts, so pointers from GetAxisPreferences and GetLayerPreferences stay valid. Edit lets a
 * dialog work on a copy and assigns it back on acceptance. The register has two lists: one owns
 * the templates by path, the other maps keys to plain pointers into the first, so a template must
 * stay registered while a key refers to it.
 */
#include "plot/plot_preferences.h"

#include "plot/blocking_calls.h"
#include "plot/plot_preferences_dialog.h"
#include "plot/plot_template.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A preferences font: the family and size with normal weight, upright.
QFont PreferencesFont(const QString& family, int pointSize, QFont::StyleHint hint, int strategy)
{
    // The strategy arrives as a plain number and is cast, so a combination of flags without an
    // enumerator of its own can be passed.
    QFont font(family, pointSize, QFont::Normal, false);
    font.setStyleHint(hint, QFont::StyleStrategy(strategy));
    return font;
}

constexpr int kAxisTitleStrategy = 0x48;
constexpr int kTickLabelStrategy = 0x240;

}  // namespace

// ---- Fonts

bool IsPrefsFontBold(const QFont& font)
{
    return font.weight() > QFont::Normal;
}

// The weight is reduced to two steps: DemiBold arrives as Bold, Light as Normal. Properties not
// listed here, such as strikeout, keep the destination's value.
void CopyPrefsFont(const QFont& source, QFont& destination)
{
    destination.setFamily(source.family());
    destination.setPointSize(source.pointSize());
    destination.setWeight(IsPrefsFontBold(source) ? QFont::Bold : QFont::Normal);
    destination.setItalic(source.italic());
    destination.setUnderline(source.underline());
    destination.setStyleHint(source.styleHint(), source.styleStrategy());
}

// ---- Axis preferences

AxisPreferences::AxisPreferences()
{
    // The members have no initialisers, so SetDefaults must give every one of them a value; a new
    // member needs a line there.
    SetDefaults();
}

// This differs from the defaulted copy constructor, which copies the fonts whole. A member added
// to the class has to be added here by hand as well.
AxisPreferences& AxisPreferences::operator=(const AxisPreferences& other)
{
    m_axisType = other.m_axisType;
    m_tickType = other.m_tickType;
    m_axisPosition = other.m_axisPosition;
    CopyPrefsFont(other.m_axisTitleFont, m_axisTitleFont);
    CopyPrefsFont(other.m_tickLabelFont, m_tickLabelFont);
    m_tickStyle = other.m_tickStyle;
    m_decimalDigits = other.m_decimalDigits;
    m_exponentDigits = other.m_exponentDigits;
    m_expCase = other.m_expCase;
    m_showAxis = other.m_showAxis;
    m_showTicks = other.m_showTicks;
    m_showLabels = other.m_showLabels;
    m_showTitles = other.m_showTitles;
    return *this;
}

bool AxisPreferences::SetDefaults()
{
    m_axisType = 0;
    m_tickType = 0;
    m_axisPosition = 0;
    SetDefaultAxisTitleFont(m_axisTitleFont);
    SetDefaultTickLabelFont(m_tickLabelFont);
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

void AxisPreferences::SetDefaultAxisTitleFont(QFont& font)
{
    font = PreferencesFont(QStringLiteral("Times New Roman"), 8, QFont::AnyStyle, kAxisTitleStrategy);
}

void AxisPreferences::SetDefaultTickLabelFont(QFont& font)
{
    font = PreferencesFont(QStringLiteral("Courier New"), 8, QFont::TypeWriter, kTickLabelStrategy);
}

// ---- Layer preferences

LayerPreferences::LayerPreferences()
{
    SetDefaults();
}

LayerPreferences& LayerPreferences::operator=(const LayerPreferences& other)
{
    CopyPrefsFont(other.m_legendFont, m_legendFont);
    return *this;
}

void LayerPreferences::SetDefaults()
{
    m_legendFont = PreferencesFont(QStringLiteral("Times New Roman"), 8, QFont::AnyStyle, QFont::PreferDefault);
}

// ---- Plot preferences

PlotPreferences::PlotPreferences()
    : m_axisPrefs(std::make_unique<AxisPreferences>()), m_layerPrefs(std::make_unique<LayerPreferences>())
{
    // Both parts must exist by now, because SetDefaults resets them through their pointers.
    SetDefaults();
}

// The parts are cloned, so the two objects share no settings. The format number is not taken over:
// it starts at its initial 2.
PlotPreferences::PlotPreferences(const PlotPreferences& other)
    : m_axisPrefs(std::make_unique<AxisPreferences>(*other.m_axisPrefs)),
      m_layerPrefs(std::make_unique<LayerPreferences>(*other.m_layerPrefs)),
      m_titleFont(other.m_titleFont)
{
    CopySettings(other);
}

PlotPreferences::~PlotPreferences()
{
    // The QPointer has become null if the parent already destroyed the dialog, and deleting null
    // does nothing. The destructor stands here because the header only declares the dialog and
    // template types, and deleting them needs their full definitions.
    delete m_editDialog.data();
}

PlotPreferences& PlotPreferences::operator=(const PlotPreferences& other)
{
    if (this != &other) {
        *m_axisPrefs = *other.m_axisPrefs;
        *m_layerPrefs = *other.m_layerPrefs;
        CopySettings(other);
        CopyPrefsFont(other.m_titleFont, m_titleFont);
    }
    return *this;
}

// Origin and axes lengths get blocks of their own.
void PlotPreferences::CopySettings(const PlotPreferences& other)
{
    m_origin = VVector3D(other.m_origin.x(), other.m_origin.y(), other.m_origin.z());
    m_axesLength = VVector3D(other.m_axesLength.x(), other.m_axesLength.y(), other.m_axesLength.z());
    m_maxLinearRange = other.m_maxLinearRange;
}

bool PlotPreferences::SetDefaults()
{
    m_format = 2;
    m_origin = VVector3D(15, 20, 20);
    m_axesLength = VVector3D(70, 70, 70);
    m_maxLinearRange = -1.0;
    SetDefaultTitleFont(m_titleFont);
    m_layerPrefs->Reset();
    m_axisPrefs->SetDefaults();
    return true;
}

void PlotPreferences::SetDefaultTitleFont(QFont& font)
{
    font = PreferencesFont(QStringLiteral("Times New Roman"), 12, QFont::AnyStyle, QFont::PreferDefault);
}

int PlotPreferences::Edit(QWidget* parent)
{
    // While the first dialog lives, the parent of a later call is ignored. If it was destroyed
    // along with its parent, the pointer is null and a new one is made.
    if (m_editDialog.isNull()) {
        m_editDialog = new DlgVeltarPlotPreferencesImpl(parent, "plot prefs", true);
    }
    // The kept dialog still shows what was entered last time, even if that was cancelled, so it is
    // loaded anew before each run.
    m_editDialog->LoadPreferences(*this);
    const int result = RunPlotDialog(*m_editDialog);
    if (result != QDialog::Accepted) {
        return result;
    }
    *this = m_editDialog->GetPreferences();
    return 1;
}

// ---- Template register

VPTemplate* PlotPreferences::FindTemplateByPath(const QString& path) const
{
    // The comparison is exact, letter case included, so AddTemplateFile and GetTemplateByFile make
    // the path absolute before they search.
    const auto found = std::find_if(m_templatesByFile.begin(), m_templatesByFile.end(),
                                    [&](const RegisteredTemplate& entry) { return entry.path == path; });
    return found != m_templatesByFile.end() ? found->graphTemplate.get() : nullptr;
}

VPTemplate* PlotPreferences::RegisterTemplate(const QString& path, const QString& location)
{
    auto graphTemplate = std::make_unique<VPTemplate>();
    graphTemplate->SetLocation(location);
    // Growing the vector moves the owning pointers, not the templates, so the returned pointer and
    // those held by keys stay valid. Duplicates are not checked here; AddTemplateFile does that
    // beforehand.
    m_templatesByFile.push_back({path, std::move(graphTemplate)});
    return m_templatesByFile.back().graphTemplate.get();
}

void PlotPreferences::SetKey(const QString& key, VPTemplate* graphTemplate)
{
    for (auto& entry : m_templatesByKey) {
        if (entry.first == key) {
            // Replacing in place keeps the key's position in the order, and keeps it to a single
            // entry.
            entry.second = graphTemplate;
            return;
        }
    }
    m_templatesByKey.append({key, graphTemplate});
}

bool PlotPreferences::AddTemplateFile(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    // With /data as the current directory, "a.tpl" and "/data/a.tpl" become one entry. Symbolic
    // links are not resolved, so a link and its target count as two files.
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    if (FindTemplateByPath(absolutePath) != nullptr) {
        return false;
    }
    RegisterTemplate(absolutePath, absolutePath);
    return true;
}

void PlotPreferences::AssignTemplate(const QString& path, const QList<VInteger3D>& keys)
{
    // The result can be ignored: false means an empty path or a file registered before, and the
    // lookup that follows gives null for the first and the existing template for the second.
    AddTemplateFile(path);
    VPTemplate* graphTemplate = GetTemplateByFile(path);
    for (const VInteger3D& key : keys) {
        const QString text = key.ToString();
        if (path.isEmpty()) {
            // Only the reference goes; the template stays registered and is still listed by
            // GetTemplateFiles.
            m_templatesByKey.removeIf([&](const auto& entry) { return entry.first == text; });
        } else if (graphTemplate != nullptr) {
            SetKey(text, graphTemplate);
        }
    }
}

void PlotPreferences::GetTemplateDirs(QStringList& directories) const
{
    for (const RegisteredTemplate& entry : m_templatesByFile) {
        const QString directory = entry.graphTemplate->GetDirectory();
        // Entries the caller already had in the list count too, so the same list can be passed
        // through several preferences without gaining duplicates.
        if (!directories.contains(directory)) {
            directories.append(directory);
        }
    }
}

// Keys match by their text form, as AssignTemplate stores them. The result still belongs to the
// register, so the caller must not delete it.
VPTemplate* PlotPreferences::GetTemplate(const VInteger3D& key) const
{
    const QString text = key.ToString();
    for (const auto& entry : m_templatesByKey) {
        if (entry.first == text) {
            return entry.second;
        }
    }
    return nullptr;
}

VPTemplate* PlotPreferences::GetTemplateByFile(const QString& path) const
{
    return path.isEmpty() ? nullptr : FindTemplateByPath(QFileInfo(path).absoluteFilePath());
}

QStringList PlotPreferences::GetTemplateFiles() const
{
    QStringList paths;
    for (const RegisteredTemplate& entry : m_templatesByFile) {
        paths.append(entry.path);
    }
    return paths;
}

QStringList PlotPreferences::GetTemplateKeys(const VPTemplate* graphTemplate) const
{
    QStringList keys;
    // A key has one template but a template may have many keys, so the search runs to the end of
    // the list.
    for (const auto& entry : m_templatesByKey) {
        if (entry.second == graphTemplate) {
            keys.append(entry.first);
        }
    }
    return keys;
}
