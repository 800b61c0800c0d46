#pragma once

// Copy Graph as a user starts it (the Edit menu's "copy graph" action),
// against the recording stand-in registered under the graph control's class,
// and the property writes it recorded, dumped one list element a line as
// "<VARTYPE> <value>" (doubles in their shortest form, strings in quotes).

#include "tests/plot/plot_test_support.h"
#include "tests/win32/com_test_support.h"
#include "tests/win32/recording_control.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class VGLGraphWidget;

namespace didevod::test {

// The clipboard format of the embedded graph document, as Qt names it.
inline const QString embeddedMime = QStringLiteral("application/x-qt-windows-mime;value=\"Embedded Object\"");

// The eleven properties in the order Copy Graph writes them.
QStringList copyGraphPropertyNames();

// The eleven properties as put members of the stand-in; the refused one
// answers its writes with the refusal.
QList<ControlMember> graphControlMembers(const QString& refused = {}, HRESULT refusal = S_OK);

// The stand-in's behaviour as a graph control that saves and draws itself.
StandInBehaviour graphControlBehaviour();

// One recorded property write: its name and the dump of its value.
struct PropertyDump {
    QString name;
    QStringList lines;
};

QString dumpVariant(const VARIANT& value);
// A list value gives one line per element, any other value one line.
QStringList dumpValue(const VARIANT& value);
// The writes a control received, dumped; a list value gives one line per element.
QList<PropertyDump> dumpPropertyWrites(const RecordingControl& control);

// A golden file: "== <property>" starts a property, every other line is an
// element; "DEFAULT_FONT" stands for the seven lines of a default QFont, and
// "{name}" for the value the fixture gives that name (ids of plots and data
// sets, which count on through the process).
QList<PropertyDump> readGoldenDump(const QString& fileName, const QMap<QString, QString>& names);

class CopyGraphTest : public ComLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the stand-in as the graph control (replacing an earlier one).
    void registerGraphControl(const QList<ControlMember>& members = graphControlMembers(),
                              const StandInBehaviour& behaviour = graphControlBehaviour());
    // Chooses Edit > Copy Graph on the graph.
    static void copyGraph(VGLGraphWidget& graph);
    // The last control made, or null.
    RecordingControl* lastControl() const;
    QList<PropertyDump> lastWrites() const;

    RecordingPlotMessages messages;
    std::unique_ptr<StandInRegistration> registration;
};

}  // namespace didevod::test
