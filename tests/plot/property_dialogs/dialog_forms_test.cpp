// The hand-written forms: a slot the dialog class does not override only
// warns with its qualified signature.

#include "plot/contour_properties_dialog.h"
#include "plot/layer_dialogs.h"
#include "plot/line_properties_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <QPushButton>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>

namespace didevod::test {
namespace {

// Checks that the base forms of the dialogs report a slot without an override by a single warning
// naming class and slot, and that they carry their window titles. Qt's message handler is a plain
// function without a context pointer, so the warnings go into this static list, which the test
// empties before each slot and compares afterwards.
QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) {
        Warnings().append(text);
    }
}

TEST(PropertyDialogForms, SlotsLeftToTheDialogClassWarnThatTheyAreNotImplemented)
{
    // Widgets need a QApplication, so it has to exist before the first form is built.
    PlotTestApplication();
    DlgLayersBase layers(nullptr, "form", false, {});
    DlgLayerSelectBase select(nullptr, "form", false, {});
    DlgLinePropertiesBase line(nullptr, "form", false, {});
    DlgContourPropertiesBase contour(nullptr, "form", false, {});
    // Most rows click a button instead of calling the slot, which also proves that the form
    // connects the two.
    const struct {
        std::function<void()> slot;
        const char* warning;
    } cases[] = {
        {[&] { layers.MoveUp(); }, "DlgLayersBase::MoveUp(): Not implemented yet"},
        {[&] { layers.btnNew->click(); }, "DlgLayersBase::AddNewLayer(): Not implemented yet"},
        {[&] { select.buttonApply->click(); }, "DlgLayerSelectBase::ApplyValues(): Not implemented yet"},
        {[&] { line.buttonApply->click(); }, "DlgLinePropertiesBase::ApplyDlgValues(): Not implemented yet"},
        {[&] { contour.GetStartColor(); }, "DlgContourPropertiesBase::GetStartColor(): Not implemented yet"},
        {[&] { contour.m_buttonDefaults->click(); },
         "DlgContourPropertiesBase::SetDefaultDataValues(): Not implemented yet"},
    };
    // Installed once the forms are built, so warnings from their construction are not recorded.
    // The checks in the loop do not end the test when they fail, so the previous handler is still
    // put back.
    const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
    for (const auto& row : cases) {
        Warnings().clear();
        row.slot();
        EXPECT_EQ(Warnings(), QStringList{row.warning});
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(layers.windowTitle(), QStringLiteral("Edit Layers"));
    EXPECT_EQ(select.windowTitle(), QStringLiteral("Layers"));
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Line Properties"));
    EXPECT_EQ(contour.windowTitle(), QStringLiteral("Contour Plot Properties"));
}

}  // namespace
}  // namespace didevod::test
