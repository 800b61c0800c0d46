#include "tests/win32/copy_graph/copy_graph_fixture.h"

#include "plot/graph_control_transfer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"

#include "win32/safe_array.h"
#include "win32/value_conversions.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QUuid>

#include <charconv>

namespace didevod::test {

namespace {

// Added to a name's index when members are made and subtracted when writes are read: axisVars, at
// index 3, gets id 203, and 203 - 200 finds it again.
constexpr DISPID firstPropertyId = 200;

// Without a precision, std::to_chars writes the fewest digits that read back as the same double,
// whatever the locale: 0.5 gives "0.5" and 2.0 gives "2". It adds no terminating null, so the
// length is passed on.
QString shortest(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

// Read from a QFont at run time, because the default family and size differ between machines and
// cannot be written into a golden file. The weight is reduced to 1 for anything above normal, else
// 0.
QStringList defaultFontLines()
{
    const QFont font;
    return {QStringLiteral("VT_BSTR \"%1\"").arg(font.family()),
            QStringLiteral("VT_I4 %1").arg(font.pointSize()),
            QStringLiteral("VT_I4 %1").arg(font.weight() > QFont::Normal ? 1 : 0),
            QStringLiteral("VT_I4 %1").arg(font.italic() ? 1 : 0),
            QStringLiteral("VT_I4 %1").arg(font.underline() ? 1 : 0),
            QStringLiteral("VT_I4 %1").arg(int(font.styleHint())),
            QStringLiteral("VT_I4 %1").arg(int(font.styleStrategy()))};
}

QStringList dumpList(SAFEARRAY* array)
{
    LONG lower = -1;
    LONG upper = -2;
    // A value of the wrong shape becomes a line of text, so it shows up as a difference in the
    // comparison instead of ending the test run.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) || lower != 0)
        return {QStringLiteral("not a one-dimensional list from 0")};
    QStringList lines;
    // The upper bound is inclusive: three elements have bounds 0 to 2. An empty list has upper
    // bound -1 and gives no lines at all, unlike a failure, which gives one.
    lines.reserve(upper + 1);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return {QStringLiteral("unreadable list")};
    // The cast holds because dumpValue() passes only arrays typed VT_ARRAY | VT_VARIANT. The
    // elements may be read only until the array is unaccessed below.
    const auto* elements = static_cast<const VARIANT*>(data);
    for (LONG index = 0; index <= upper; ++index)
        lines.append(dumpVariant(elements[index]));
    SafeArrayUnaccessData(array);
    return lines;
}

}  // namespace

QStringList copyGraphPropertyNames()
{
    return {"firstData",      "graphVars",           "layerVars",    "axisVars",
            "tickVars",       "tickLabelVars",       "lineSettingPropsVars", "lineDataVars",
            "contourSettingPropsVars", "contourDataVars", "lastData"};
}

QList<ControlMember> graphControlMembers(const QString& refused, HRESULT refusal)
{
    QList<ControlMember> members;
    DISPID id = firstPropertyId;
    for (const QString& name : copyGraphPropertyNames()) {
        // The first and last properties take a single integer; the nine between them take a list.
        const bool single = name == "firstData" || name == "lastData";
        ControlMember member{name, id++, MemberKind::Put, {single ? VARTYPE(VT_I4) : VARTYPE(VT_ARRAY | VT_VARIANT)}};
        if (name == refused)
            member.forcedResult = refusal;
        members.append(member);
    }
    return members;
}

StandInBehaviour graphControlBehaviour()
{
    StandInBehaviour behaviour;
    behaviour.persistsToStorage = true;
    behaviour.pictureAnswer = StandInBehaviour::PictureAnswer::Picture;
    return behaviour;
}

QString dumpVariant(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4: return QStringLiteral("VT_I4 %1").arg(value.lVal);
    case VT_UI4: return QStringLiteral("VT_UI4 %1").arg(value.ulVal);
    case VT_R8: return QStringLiteral("VT_R8 ") + shortest(value.dblVal);
    case VT_BSTR: return QStringLiteral("VT_BSTR \"%1\"").arg(BSTRToQString(value.bstrVal));
    // Other types are shown by their number, so an unexpected one can be seen in the dump: an
    // empty variant gives "VT 0".
    default: return QStringLiteral("VT %1").arg(value.vt);
    }
}

QStringList dumpValue(const VARIANT& value)
{
    return value.vt == (VT_ARRAY | VT_VARIANT) ? dumpList(value.parray) : QStringList{dumpVariant(value)};
}

QList<PropertyDump> dumpPropertyWrites(const RecordingControl& control)
{
    const QStringList names = copyGraphPropertyNames();
    QList<PropertyDump> writes;
    for (const RecordedInvoke& invoke : control.invokes()) {
        const int index = invoke.dispid - firstPropertyId;
        PropertyDump dump{index >= 0 && index < names.size() ? names[index] : QStringLiteral("unknown"), {}};
        // An Automation property put carries its value as one argument named DISPID_PROPERTYPUT; a
        // call of any other form is dumped as a line saying so.
        const bool put = invoke.flags == DISPATCH_PROPERTYPUT && invoke.namedArguments == QList<DISPID>{DISPID_PROPERTYPUT} &&
                         invoke.arguments.size() == 1;
        dump.lines = put ? dumpValue(invoke.arguments[0].get()) : QStringList{QStringLiteral("not a property put")};
        writes.append(dump);
    }
    return writes;
}

QList<PropertyDump> readGoldenDump(const QString& fileName, const QMap<QString, QString>& names)
{
    QFile file(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/copy_graph/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<PropertyDump> dumps;
    const QStringList fontLines = defaultFontLines();
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        if (line.startsWith(QStringLiteral("== "))) {
            dumps.append({line.mid(3), {}});
            continue;
        }
        // An element before the first "== " line has no property to belong to, so the whole file
        // is rejected with an empty result, as for a file that cannot be opened.
        if (dumps.isEmpty())
            return {};
        if (line == QStringLiteral("DEFAULT_FONT")) {
            dumps.last().lines << fontLines;
            continue;
        }
        // With set1 given as 7, "VT_I4 {set1}" becomes "VT_I4 7". Property header lines are not
        // substituted.
        for (auto name = names.cbegin(); name != names.cend(); ++name)
            line.replace(u'{' + name.key() + u'}', name.value());
        dumps.last().lines.append(line);
    }
    return dumps;
}

void CopyGraphTest::SetUp()
{
    ComLayerTest::SetUp();
    PlotTestApplication();
}

void CopyGraphTest::TearDown()
{
    // Members are destroyed only after TearDown has run, so without this the registration would
    // outlive the base class's teardown.
    registration.reset();
    ComLayerTest::TearDown();
}

void CopyGraphTest::registerGraphControl(const QList<ControlMember>& members, const StandInBehaviour& behaviour)
{
    // Assigning the new registration would destroy the old one only after the new one is made,
    // leaving both on the same class for a moment.
    registration.reset();
    StandInRegistration::Options options;
    options.registeredClass = QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId));
    options.keepControls = true;
    options.behaviour = behaviour;
    registration = std::make_unique<StandInRegistration>(members, options);
}

void CopyGraphTest::copyGraph(VGLGraphWidget& graph)
{
    auto* action = graph.GetMenuEdit()->findChild<QAction*>(QStringLiteral("copy graph"));
    // Ends only this function on failure; the calling test goes on.
    ASSERT_NE(action, nullptr);
    action->trigger();
}

RecordingControl* CopyGraphTest::lastControl() const
{
    const QList<RecordingControl*> controls = registration ? registration->keptControls() : QList<RecordingControl*>();
    return controls.isEmpty() ? nullptr : controls.last();
}

QList<PropertyDump> CopyGraphTest::lastWrites() const
{
    const RecordingControl* control = lastControl();
    return control ? dumpPropertyWrites(*control) : QList<PropertyDump>();
}

}  // namespace didevod::test
