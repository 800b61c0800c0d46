#pragma once

// The defaults that the plotting library gives to new layers, axes, titles
// and legends, and a register of plot templates. Every graph widget owns one
// PlotPreferences made with these defaults, and every layer owns a copy of
// its graph's.
//
// The preferences save themselves to, and restore themselves from, a
// line-oriented text on a device the caller opens (plot_preferences_text.cpp
// describes the text). Reading is positional: only the opening line of each
// section is compared; a section whose opening line does not match keeps
// its values.

#include "plot/integer3d.h"
#include "plot/vector3d.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;
class QTextStream;
class DlgVeltarPlotPreferencesImpl;
class QWidget;
class VPTemplate;

// ---- Fonts of the preferences: family, point size, bold, italic,
// underline, style hint and strategy.
// Bold means a weight above QFont::Normal.
bool IsPrefsFontBold(const QFont& font);
// Copies family, point size, italic, underline, style hint and strategy;
// the weight becomes QFont::Bold or QFont::Normal by IsPrefsFontBold.
void CopyPrefsFont(const QFont& source, QFont& destination);
// The five lines of a font record.
void WritePrefsFont(const QFont& font, QTextStream& out);
// Reads a font record into font; returns 0.
int ReadPrefsFont(QFont& font, QTextStream& in);

// Default axis settings.
class AxisPreferences {
public:
    AxisPreferences();
    virtual ~AxisPreferences() = default;
    AxisPreferences(const AxisPreferences&) = default;
    // All members; the fonts through CopyPrefsFont.
    AxisPreferences& operator=(const AxisPreferences& other);

    // The values below; returns true.
    bool SetDefaults();
    // "Times New Roman", 8 pt, normal, style hint 5, strategy 0x48.
    static void SetDefaultAxisTitleFont(QFont& font);
    // "Courier New", 8 pt, normal, style hint 2, strategy 0x240.
    static void SetDefaultTickLabelFont(QFont& font);

    // The section "[Axes_Preferences]"; the format number is not used.
    // Read returns 1 when the opening line does not match, else 0.
    virtual int Read(int format, QTextStream& in);
    virtual void Write(int format, QTextStream& out) const;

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
    // The legend font through CopyPrefsFont.
    LayerPreferences& operator=(const LayerPreferences& other);

    virtual void Reset() { SetDefaults(); }
    // "Times New Roman", 8 pt, normal, style hint 5, strategy 1.
    virtual void SetDefaults();
    // The section "[Layer_Preferences]"; the format number is not used.
    // Read returns 1 when the opening line does not match, else 0.
    virtual int Read(int format, QTextStream& in);
    virtual void Write(int format, QTextStream& out) const;
    QFont GetLegendFont() const { return m_legendFont; }

    QFont m_legendFont;
};

class PlotPreferences {
public:
    PlotPreferences();
    // Copies the axis and layer preferences, origin, axes lengths, maximum
    // linear range and title font; the copy has no templates.
    PlotPreferences(const PlotPreferences& other);
    // Deletes the templates it registered.
    virtual ~PlotPreferences();
    // As the copy constructor, the title font through CopyPrefsFont; the
    // templates and the format number stay.
    PlotPreferences& operator=(const PlotPreferences& other);

    // Format 2, origin (15, 20, 20), axes lengths (70, 70, 70), maximum
    // linear range -1, the default title font, then the layer and axis
    // defaults; the templates stay. Returns true.
    virtual bool SetDefaults();
    // "Times New Roman", 12 pt, normal, style hint 5, strategy 1.
    static void SetDefaultTitleFont(QFont& font);
    // Runs the plot preferences dialog (made on the first call with the
    // given parent and kept) on a copy of these preferences; when the user
    // accepts, the copy is assigned back and the result is non-zero, else
    // 0 and nothing changed.
    virtual int Edit(QWidget* parent);

    // The whole text. Read returns 1, changing nothing, when the first line
    // is not "[Plot Preferences]", else 0. Write always writes format 2.
    virtual int Read(QIODevice* device);
    virtual void Write(QIODevice* device);

    // ---- Template register: templates by file path, and keys (VInteger3D
    // strings) that refer to them, both in the order they were added.
    // False for an empty path and for a file already registered (by its
    // absolute path); otherwise registers a template of that location (the
    // file is not read).
    virtual bool AddTemplateFile(const QString& path);
    // Registers the file and makes each key refer to its template; an empty
    // path removes the keys instead.
    virtual void AssignTemplate(const QString& path, const QList<VInteger3D>& keys);
    // Appends the absolute directory of each registered template once.
    virtual void GetTemplateDirs(QStringList& directories) const;
    virtual VPTemplate* GetTemplate(const VInteger3D& key) const;
    // By absolute path (a relative one is taken against the current
    // directory).
    virtual VPTemplate* GetTemplateByFile(const QString& path) const;
    // The registered paths, in order.
    QStringList GetTemplateFiles() const;
    // The keys that refer to the template, in order.
    QStringList GetTemplateKeys(const VPTemplate* graphTemplate) const;

    AxisPreferences* GetAxisPreferences() const { return m_axisPrefs.get(); }
    LayerPreferences* GetLayerPreferences() const { return m_layerPrefs.get(); }
    VVector3D GetOrigin() const { return m_origin; }
    VVector3D GetAxesLength() const { return m_axesLength; }
    double GetMaxLinearRange() const { return m_maxLinearRange; }
    QFont GetTitleFont() const { return m_titleFont; }
    void SetOrigin(double x, double y, double z) { m_origin = VVector3D(x, y, z); }
    void SetAxesLength(double x, double y, double z) { m_axesLength = VVector3D(x, y, z); }
    void SetMaxLinearRange(double range) { m_maxLinearRange = range; }
    void SetTitleFont(const QFont& font) { m_titleFont = font; }

    int m_format = 2;

private:
    struct RegisteredTemplate {
        QString path;
        std::unique_ptr<VPTemplate> graphTemplate;
    };

    void ReadGeneral(QTextStream& in);
    void WriteGeneral(QTextStream& out) const;
    void ReadTemplateData(QTextStream& in);
    void WriteTemplateData(QTextStream& out) const;
    // The template registered under exactly that path, or null.
    VPTemplate* FindTemplateByPath(const QString& path) const;
    VPTemplate* RegisterTemplate(const QString& path, const QString& location);
    // Makes the key refer to the template, replacing an earlier reference.
    void SetKey(const QString& key, VPTemplate* graphTemplate);
    void CopySettings(const PlotPreferences& other);

    std::unique_ptr<AxisPreferences> m_axisPrefs;
    std::unique_ptr<LayerPreferences> m_layerPrefs;
    VVector3D m_origin;
    VVector3D m_axesLength;
    double m_maxLinearRange = -1.0;
    QFont m_titleFont;
    std::vector<RegisteredTemplate> m_templatesByFile;
    QList<QPair<QString, VPTemplate*>> m_templatesByKey;
    // Deleted with the preferences unless its parent went first.
    QPointer<DlgVeltarPlotPreferencesImpl> m_editDialog;
};
