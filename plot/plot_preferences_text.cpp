// The plot preferences text. Every line ends with a line feed (a reader
// also takes CR LF). Integers are decimal, doubles in C's "%g" form, flags
// 1 or 0. The keys of the value lines are padded to 21 characters in the
// general section and to 17 in the axes section:
//
//   [Plot Preferences]
//   Format: 2
//   #
//   [General_Preferences]        origin, axes lengths, maximum linear range,
//   ...                          "Title_font:" and a font record
//   [End General Preferences]
//   [Layer_Preferences]          "Legend font:" and a font record
//   [End_Layer_Preferences]
//   [Axes_Preferences]           seven keyed ints, the four show flags and
//   ...                          the axis-title and tick-label font records
//   [End_Axes_Preferences]
//   [End Plot Preferences]
//   #                            from format 2 on: the template register,
//   [Template data]              the number of files, then per file its
//   ...                          path, its number of keys and the keys
//   [End template data]
//
// A font record is five lines: two header lines, the family, "point size,
// bold, italic, underline" and "style hint, style strategy".
//
// Reading is positional. A value line is read whole: its first word (the
// key, not checked) and the numbers after it; a number that is missing or
// cannot be read is 0. Comment, header and closing lines are skipped
// unread. Only the opening line of a section is compared (without the white
// space at its ends).

#include "plot/plot_preferences.h"

#include "plot/plot_template.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kGeneralKeyWidth = 21;
constexpr int kAxisKeyWidth = 17;
const char* const kSeparator = "  ";

QString DoubleText(double value)
{
    return QString::asprintf("%g", value);
}

QString VectorText(const VVector3D& v)
{
    return DoubleText(v.x()) + kSeparator + DoubleText(v.y()) + kSeparator + DoubleText(v.z());
}

QString IntsText(std::initializer_list<int> values)
{
    QStringList texts;
    for (int value : values) {
        texts.append(QString::number(value));
    }
    return texts.join(QLatin1String(kSeparator));
}

void WriteLine(QTextStream& out, const QString& line)
{
    out << line << '\n';
}

void WriteKeyedLine(QTextStream& out, const char* key, int width, const QString& values)
{
    WriteLine(out, QString::fromLatin1(key).leftJustified(width) + values);
}

void SkipLines(QTextStream& in, int count)
{
    for (int i = 0; i < count; ++i) {
        in.readLine();
    }
}

bool ReadOpeningLine(QTextStream& in, const char* opening)
{
    return in.readLine().trimmed() == QLatin1String(opening);
}

// The numbers of the next line, after its key when keyed.
QStringList ReadValueFields(QTextStream& in, bool keyed)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList fields = in.readLine().split(blanks, Qt::SkipEmptyParts);
    if (keyed && !fields.isEmpty()) {
        fields.removeFirst();
    }
    return fields;
}

int IntField(const QStringList& fields, int index)
{
    bool ok = false;
    const int value = fields.value(index).toInt(&ok);
    return ok ? value : 0;
}

double DoubleField(const QStringList& fields, int index)
{
    bool ok = false;
    const double value = fields.value(index).toDouble(&ok);
    return ok ? value : 0.0;
}

int ReadKeyedInt(QTextStream& in)
{
    return IntField(ReadValueFields(in, true), 0);
}

VVector3D ReadKeyedVector(QTextStream& in)
{
    const QStringList fields = ReadValueFields(in, true);
    return VVector3D(DoubleField(fields, 0), DoubleField(fields, 1), DoubleField(fields, 2));
}

// A count on a line of its own; negative counts are 0.
int ReadCountLine(QTextStream& in)
{
    return std::max(0, IntField(ReadValueFields(in, false), 0));
}

}  // namespace

// ---- Font records

void WritePrefsFont(const QFont& font, QTextStream& out)
{
    WriteLine(out, QStringLiteral("Family, pointSize, isBold, isItalic, isUnderline"));
    WriteLine(out, QStringLiteral("Style hint, style strategy"));
    WriteLine(out, font.family());
    WriteLine(out, IntsText({font.pointSize(), IsPrefsFontBold(font), font.italic(), font.underline()}));
    WriteLine(out, IntsText({font.styleHint(), font.styleStrategy()}));
}

int ReadPrefsFont(QFont& font, QTextStream& in)
{
    SkipLines(in, 2);
    const QString family = in.readLine().trimmed();
    const QStringList style = ReadValueFields(in, false);
    const QStringList hint = ReadValueFields(in, false);
    font.setFamily(family);
    if (IntField(style, 0) > 0) {
        font.setPointSize(IntField(style, 0));
    }
    font.setWeight(IntField(style, 1) != 0 ? QFont::Bold : QFont::Normal);
    font.setItalic(IntField(style, 2) != 0);
    font.setUnderline(IntField(style, 3) != 0);
    font.setStyleHint(QFont::StyleHint(IntField(hint, 0)), QFont::StyleStrategy(IntField(hint, 1)));
    return 0;
}

// ---- Sections

void AxisPreferences::Write(int, QTextStream& out) const
{
    WriteLine(out, QStringLiteral("[Axes_Preferences]"));
    WriteKeyedLine(out, "Axis_type", kAxisKeyWidth, QString::number(m_axisType));
    WriteKeyedLine(out, "Tick_type", kAxisKeyWidth, QString::number(m_tickType));
    WriteKeyedLine(out, "Axis_position", kAxisKeyWidth, QString::number(m_axisPosition));
    WriteKeyedLine(out, "Tick_style", kAxisKeyWidth, QString::number(m_tickStyle));
    WriteKeyedLine(out, "#_dec._digits", kAxisKeyWidth, QString::number(m_decimalDigits));
    WriteKeyedLine(out, "#_exp._digits", kAxisKeyWidth, QString::number(m_exponentDigits));
    WriteKeyedLine(out, "Exp_case", kAxisKeyWidth, QString::number(m_expCase));
    WriteLine(out, QStringLiteral("Show axis, ticks, labels, titles"));
    WriteLine(out, IntsText({m_showAxis, m_showTicks, m_showLabels, m_showTitles}));
    WriteLine(out, QStringLiteral("Axis titles font"));
    WritePrefsFont(m_axisTitleFont, out);
    WriteLine(out, QStringLiteral("Tick label font"));
    WritePrefsFont(m_tickLabelFont, out);
    WriteLine(out, QStringLiteral("[End_Axes_Preferences]"));
}

int AxisPreferences::Read(int, QTextStream& in)
{
    if (!ReadOpeningLine(in, "[Axes_Preferences]")) {
        return 1;
    }
    for (int* value : {&m_axisType, &m_tickType, &m_axisPosition, &m_tickStyle, &m_decimalDigits, &m_exponentDigits,
                       &m_expCase}) {
        *value = ReadKeyedInt(in);
    }
    SkipLines(in, 1);
    const QStringList flags = ReadValueFields(in, false);
    m_showAxis = IntField(flags, 0) == 1;
    m_showTicks = IntField(flags, 1) == 1;
    m_showLabels = IntField(flags, 2) == 1;
    m_showTitles = IntField(flags, 3) == 1;
    SkipLines(in, 1);
    ReadPrefsFont(m_axisTitleFont, in);
    SkipLines(in, 1);
    ReadPrefsFont(m_tickLabelFont, in);
    SkipLines(in, 1);
    return 0;
}

void LayerPreferences::Write(int, QTextStream& out) const
{
    WriteLine(out, QStringLiteral("[Layer_Preferences]"));
    WriteLine(out, QStringLiteral("Legend font:"));
    WritePrefsFont(m_legendFont, out);
    WriteLine(out, QStringLiteral("[End_Layer_Preferences]"));
}

int LayerPreferences::Read(int, QTextStream& in)
{
    if (!ReadOpeningLine(in, "[Layer_Preferences]")) {
        return 1;
    }
    SkipLines(in, 1);
    ReadPrefsFont(m_legendFont, in);
    SkipLines(in, 1);
    return 0;
}

void PlotPreferences::WriteGeneral(QTextStream& out) const
{
    WriteLine(out, QStringLiteral("[General_Preferences]"));
    WriteKeyedLine(out, "Origin:", kGeneralKeyWidth, VectorText(m_origin));
    WriteKeyedLine(out, "Axes_Length:", kGeneralKeyWidth, VectorText(m_axesLength));
    WriteKeyedLine(out, "Max._linear_range:", kGeneralKeyWidth, DoubleText(m_maxLinearRange));
    WriteLine(out, QStringLiteral("Title_font:"));
    WritePrefsFont(m_titleFont, out);
    WriteLine(out, QStringLiteral("[End General Preferences]"));
}

void PlotPreferences::ReadGeneral(QTextStream& in)
{
    if (!ReadOpeningLine(in, "[General_Preferences]")) {
        return;
    }
    m_origin = ReadKeyedVector(in);
    m_axesLength = ReadKeyedVector(in);
    m_maxLinearRange = DoubleField(ReadValueFields(in, true), 0);
    SkipLines(in, 1);
    ReadPrefsFont(m_titleFont, in);
    SkipLines(in, 1);
}

void PlotPreferences::WriteTemplateData(QTextStream& out) const
{
    WriteLine(out, QStringLiteral("#"));
    WriteLine(out, QStringLiteral("[Template data]"));
    WriteLine(out, QString::number(m_templatesByFile.size()));
    for (const RegisteredTemplate& entry : m_templatesByFile) {
        const QStringList keys = GetTemplateKeys(entry.graphTemplate.get());
        WriteLine(out, entry.path);
        WriteLine(out, QString::number(keys.size()));
        for (const QString& key : keys) {
            WriteLine(out, key);
        }
    }
    WriteLine(out, QStringLiteral("[End template data]"));
}

// Paths and keys are whole lines. A template or key is made only from a
// line that is there; an empty path registers nothing, and its keys are
// read and dropped. A path met again refers to the template already held.
void PlotPreferences::ReadTemplateData(QTextStream& in)
{
    SkipLines(in, 1);
    if (!ReadOpeningLine(in, "[Template data]")) {
        return;
    }
    const int fileCount = ReadCountLine(in);
    for (int file = 0; file < fileCount && !in.atEnd(); ++file) {
        const QString path = in.readLine();
        VPTemplate* graphTemplate = nullptr;
        if (!path.isEmpty()) {
            graphTemplate = FindTemplateByPath(path);
            if (graphTemplate == nullptr) {
                graphTemplate = RegisterTemplate(path, path);
            }
        }
        const int keyCount = ReadCountLine(in);
        for (int key = 0; key < keyCount && !in.atEnd(); ++key) {
            const QString text = in.readLine();
            if (graphTemplate != nullptr) {
                SetKey(text, graphTemplate);
            }
        }
    }
    SkipLines(in, 1);
}

// ---- The whole text

void PlotPreferences::Write(QIODevice* device)
{
    m_format = 2;
    QTextStream out(device);
    WriteLine(out, QStringLiteral("[Plot Preferences]"));
    WriteLine(out, QStringLiteral("Format: ") + QString::number(m_format));
    WriteLine(out, QStringLiteral("#"));
    WriteGeneral(out);
    m_layerPrefs->Write(m_format, out);
    m_axisPrefs->Write(m_format, out);
    WriteLine(out, QStringLiteral("[End Plot Preferences]"));
    WriteTemplateData(out);
}

int PlotPreferences::Read(QIODevice* device)
{
    QTextStream in(device);
    if (!ReadOpeningLine(in, "[Plot Preferences]")) {
        return 1;
    }
    m_format = ReadKeyedInt(in);
    SkipLines(in, 1);
    ReadGeneral(in);
    m_layerPrefs->Read(m_format, in);
    m_axisPrefs->Read(m_format, in);
    SkipLines(in, 1);
    if (m_format > 1) {
        ReadTemplateData(in);
    }
    return 0;
}
