/*
 * Tests the time-step dialog on its own, shown without a modal loop so that each test can type and
 * click directly. The dialog keeps a set of held values: SetHeldValues replaces it, PrepareForType
 * copies it into the fields and shows the groups of the type, and OK replaces it only if every
 * field passes. The values must therefore be set before PrepareForType. A refused OK leaves the
 * dialog open, and Cancel closes it with the held values unchanged.
 */
#include "setup/add_backlighter_time_dlg_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/setup_fixtures.h"
#include "workspace/backlighter_run_params.h"

#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

using Type = BacklighterRunParams::SpectralType;

// Shown() returns the texts in this order, so the expected lists must follow it.
const char* const kEdits[] = {"m_timeEdit",         "m_lineMinPhotonEnergyEdit", "m_lineMaxPhotonEnergyEdit",
                              "m_lineBrightnessTempEdit", "m_contDriveTempEdit",  "m_filepathEdit",
                              "m_intensityMultEdit"};

// Compares exactly, without a tolerance, because both sides come from the same decimal values. A
// field added to the values must be added here too, or its changes go unnoticed. Google Test's own
// templates cannot find an operator in this unnamed namespace, which is why the tests write
// EXPECT_TRUE(a == b) and not EXPECT_EQ.
bool operator==(const BacklighterTimeValues& a, const BacklighterTimeValues& b)
{
    return a.time == b.time && a.lineMinPhotonEnergy == b.lineMinPhotonEnergy &&
           a.lineMaxPhotonEnergy == b.lineMaxPhotonEnergy && a.lineBrightnessTemp == b.lineBrightnessTemp &&
           a.continuumDriveTemp == b.continuumDriveTemp && a.filePath == b.filePath &&
           a.fileIntensityMult == b.fileIntensityMult;
}

class TimeStepDialog : public testing::Test {
protected:
    // Qt reports a child as visible only while its window is shown, so the checks on the group
    // boxes depend on this call.
    TimeStepDialog() { dialog.show(); }

    QStringList Shown()
    {
        QStringList texts;
        for (const char* edit : kEdits)
            texts << Child<QLineEdit>(&dialog, edit)->text();
        return texts;
    }

    // Must precede the dialog, which receives it by reference in its initializer and is destroyed
    // before it.
    FakeMainWindow mainWindow;
    PageMessages messages;
    AddBacklighterTimeDlgImpl dialog{nullptr, mainWindow, QStringLiteral("abl dlg"), true};
};

using SetupBacklighterTimeStepDialog = TimeStepDialog;

TEST_F(SetupBacklighterTimeStepDialog, TheFirstUseShowsTheInitialStep)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Backlighter Params for Specified Time Step"));
    dialog.PrepareForType(Type::kLine);
    EXPECT_EQ(Shown(), (QStringList{"0", "1000", "1010", "500", "500", "", "1"}));
}

// The groups each spectral type shows; the types without time steps leave
// the dialog as it was.
TEST_F(SetupBacklighterTimeStepDialog, ShowsTheGroupsOfTheSpectralType)
{
    // kNone and kExternalRadSource expect the file group only because kFile ran just before them
    // and they change nothing. Moving them would change their expected values.
    const struct Case {
        int type;
        bool line, continuum, file;
    } cases[] = {
        {Type::kLine, true, false, false},
        {Type::kContinuum, false, true, false},
        {Type::kLineAndContinuum, true, true, false},
        {Type::kFile, false, false, true},
        {Type::kNone, false, false, true},
        {Type::kExternalRadSource, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A marker that PrepareForType overwrites with the held time 0. If it is still there
        // afterwards, the call left the fields alone.
        TypeInto(&dialog, "m_timeEdit", QStringLiteral("typed"));
        dialog.PrepareForType(c.type);
        EXPECT_EQ(dialog.m_lineBacklighterGroupBox->isVisible(), c.line);
        EXPECT_EQ(dialog.m_continuumBacklighterGroupBox->isVisible(), c.continuum);
        EXPECT_EQ(dialog.m_fileBacklighterGroupBox->isVisible(), c.file);
        const bool prepared = c.type != Type::kNone && c.type != Type::kExternalRadSource;
        EXPECT_EQ(dialog.m_timeEdit->text(), prepared ? QStringLiteral("0") : QStringLiteral("typed"));
    }
}

// One field typed over the initial step, then OK: whether the dialog
// closes, the message, and the held values (unchanged on a refusal).
TEST_F(SetupBacklighterTimeStepDialog, OkTakesTheStepOnlyWhenEveryFieldPasses)
{
    const BacklighterTimeValues initial;
    // Builds an expected result from a copy of the initial values with one change, so a case also
    // proves that the other fields stayed as they were.
    const auto with = [&](auto change) {
        BacklighterTimeValues values = initial;
        change(values);
        return values;
    };
    const auto range = RangeMessage;
    // Fields are checked whatever the type, even in hidden groups: a blank continuum temperature
    // refuses a file step. The maximum must be strictly greater, so typing 1000 against the
    // initial minimum of 1000 fails. A multiplier of 0 lies on the edge of its range and passes,
    // and blanks around a path are removed while the one inside stays.
    const struct Case {
        const char* name;
        int type;
        const char* edit;
        const char* typed;
        QString message;
        BacklighterTimeValues held;
    } cases[] = {
        {"a negative time", Type::kLine, "m_timeEdit", "-5", {}, with([](auto& v) { v.time = -5; })},
        {"a time beyond the range", Type::kLine, "m_timeEdit", "2e20", range("Time (sec):", "[ -1e+20 , 1e+20 ]"),
         initial},
        {"a time that is not a number", Type::kLine, "m_timeEdit", "1 ns",
         QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Time (sec):"), initial},
        {"a minimum of 0", Type::kLine, "m_lineMinPhotonEnergyEdit", "0",
         range("Min. Photon Energy (eV):", "[ 0.0001 , 1e+20 ]"), initial},
        {"the maximum equal to the minimum in a hidden group", Type::kContinuum, "m_lineMaxPhotonEnergyEdit", "1000",
         QStringLiteral("Maximum photon energy must be > minimum photon energy.\n\n"
                        "Adjust either the minimum or maximum value."),
         initial},
        {"a brightness below the range", Type::kLine, "m_lineBrightnessTempEdit", "0.05",
         range("Brightness Temperature (eV):", "[ 0.1 , 1e+10 ]"), initial},
        {"a continuum temperature in a hidden group", Type::kFile, "m_contDriveTempEdit", "",
         QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Planckian Temperature (eV)"), initial},
        {"a multiplier of 0", Type::kFile, "m_intensityMultEdit", "0", {},
         with([](auto& v) { v.fileIntensityMult = 0; })},
        {"a negative multiplier", Type::kFile, "m_intensityMultEdit", "-1",
         range("Intensity Multiplier:", "[ 0 , 1e+20 ]"), initial},
        {"a path typed with blanks", Type::kFile, "m_filepathEdit", "  spectra/bl 1.txt \t", {},
         with([](auto& v) { v.filePath = QStringLiteral("spectra/bl 1.txt"); })},
        {"an empty path", Type::kFile, "m_filepathEdit", "", {}, initial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        // Undoes the previous case: an accepted one changed the held values, set the result to
        // Accepted and hid the dialog. The held values go in first because PrepareForType fills
        // the fields from them.
        dialog.SetHeldValues(initial);
        dialog.setResult(0);
        dialog.show();
        dialog.PrepareForType(c.type);
        TypeInto(&dialog, c.edit, QString::fromLatin1(c.typed));
        Click(&dialog, "m_okButton");
        const bool accepted = c.message.isEmpty();
        EXPECT_EQ(dialog.isVisible(), !accepted);
        // QDialog::Rejected is also 0, so this alone cannot tell a refusal from a cancel; the
        // visibility check above shows that the dialog is still open.
        EXPECT_EQ(dialog.result(), accepted ? QDialog::Accepted : 0);
        EXPECT_EQ(messages.texts, accepted ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(dialog.HeldValues() == c.held);
    }
}

TEST_F(SetupBacklighterTimeStepDialog, CancelAfterARefusedOkKeepsTheValuesOfBefore)
{
    BacklighterTimeValues before;
    before.time = 2e-9;
    before.filePath = QStringLiteral("bl.dat");
    dialog.SetHeldValues(before);
    dialog.PrepareForType(Type::kLineAndContinuum);
    // This time is valid, but the brightness of 0 typed next is not. The refusal must drop both,
    // so the held time stays 2e-9.
    TypeInto(&dialog, "m_timeEdit", QStringLiteral("3e-9"));
    TypeInto(&dialog, "m_lineBrightnessTempEdit", QStringLiteral("0"));
    Click(&dialog, "m_okButton");
    ASSERT_TRUE(dialog.isVisible());
    Click(&dialog, "m_cancelButton");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.HeldValues() == before);
}

TEST_F(SetupBacklighterTimeStepDialog, BrowseWritesTheChosenFileAndACancelLeavesThePath)
{
    mainWindow.preferences.lastAccessedDir = QStringLiteral("/data/backlighters");
    dialog.PrepareForType(Type::kFile);
    TypeInto(&dialog, "m_filepathEdit", QStringLiteral("old.txt"));
    // An empty name stands for a chooser that was cancelled, and the typed path must survive it.
    mainWindow.WillChoose(QString());
    Click(&dialog, "m_fileBrowseButton");
    EXPECT_EQ(dialog.m_filepathEdit->text(), QStringLiteral("old.txt"));
    mainWindow.WillChoose(QStringLiteral("/data/backlighters/ti_foil"));
    Click(&dialog, "m_fileBrowseButton");
    EXPECT_EQ(dialog.m_filepathEdit->text(), QStringLiteral("/data/backlighters/ti_foil"));
    // The cancelled browse counts as well: both clicks opened a chooser, and both must have
    // started in the last accessed directory.
    ASSERT_EQ(mainWindow.choosers.size(), 2u);
    for (const auto& chooser : mainWindow.choosers) {
        EXPECT_EQ(chooser.kind, "open");
        EXPECT_EQ(chooser.caption, QStringLiteral("Select Backlighter Data File"));
        EXPECT_EQ(chooser.startDirectory, QStringLiteral("/data/backlighters"));
        EXPECT_EQ(chooser.filter, QStringLiteral("All files (*)"));
    }
}

TEST_F(SetupBacklighterTimeStepDialog, HelpShowsTheTimeStepPage)
{
    Click(&dialog, "m_helpButton");
    EXPECT_EQ(mainWindow.calls, std::vector<std::string>{"help setup/adding_backlighter_time_steps.html"});
}

}  // namespace
}  // namespace didevod::test
