/*
 * Drives the line-of-sight settings dialog through its widgets and checks what reaches a view.
 * OpenFrom gives the fake main window a RecordingView and loads the shared settings into the
 * dialog; Apply or OK then passes the dialog to that view's ApplyViewSettings, which records the
 * values and applies them to settings of its own. The display mode decides which values are kept
 * there. Colours come from answers queued on the main window, so WillChoose has to precede the
 * press that opens the chooser.
 */
#include "setup/los_detector_dlg_impl.h"
#include "setup/los_view_3d.h"
#include "setup/view3d_settings.h"

#include "tests/app/captured_warnings.h"
#include "tests/setup/page_harness.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

// A view that applies the dialog as the line-of-sight views do, into its own
// settings, and records what the dialog handed it.
class RecordingView : public LosView3D {
public:
    explicit RecordingView(int mode) : mode_(mode) {}

    int DisplayMode() const override { return mode_; }
    // The values are recorded before the mode is taken into account, so a test can tell what the
    // dialog sent from what the settings kept. In mode 1, applied holds transparency 40 while
    // settings still holds 85.
    void ApplyViewSettings(const LOSDetectorDlgImpl& dialog) override
    {
        applied.push_back({dialog.BackgroundColor(), dialog.ViewVolumeColor(), dialog.Transparency()});
        ApplyDialogToSharedSettings(settings, dialog.BackgroundColor(), dialog.ViewVolumeColor(),
                                    dialog.Transparency(), mode_);
    }

    struct Applied {
        QColor background;
        QColor volume;
        int transparency;
    };
    std::vector<Applied> applied;
    View3DSettings settings;

private:
    int mode_;
};

// Samples the middle of the swatch, away from any border. The point is taken from the label's
// size, so the pixmap has to reach that far: a 40 by 20 label is read at (20, 10).
QColor PixelOf(const QLabel* label)
{
    return label->pixmap().toImage().pixelColor(label->width() / 2, label->height() / 2);
}

class LosDetectorDlgTest : public ::testing::Test {
protected:
    // Opens the dialog as a view's double click does.
    void OpenFrom(RecordingView& view)
    {
        // The main window keeps just the address of the view, so a test that makes another view
        // has to call OpenFrom again before the next click that applies.
        mainWindow.losView3D = &view;
        dialog.ShowViewVolumeGroup(view.DisplayMode() == 0);
        dialog.SetDlgValues(&view);
        dialog.show();
    }

    QSpinBox* Spin() { return Child<QSpinBox>(&dialog, "m_tranparencySpinBox"); }

    // Declared before the dialog, which is constructed with a reference to it and is destroyed
    // first.
    FakeMainWindow mainWindow;
    LOSDetectorDlgImpl dialog{nullptr, mainWindow, QStringLiteral("LOS_detector_params_dlg"), true};
};

TEST_F(LosDetectorDlgTest, OpensWithTheSharedSettings)
{
    RecordingView view(0);
    OpenFrom(view);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Detector - Target View Settings"));
    EXPECT_EQ(PixelOf(Child<QLabel>(&dialog, "m_backgroundColorLabel")), QColor(Qt::black));
    EXPECT_EQ(PixelOf(Child<QLabel>(&dialog, "m_viewVolColorLabel")), QColor(Qt::blue));
    EXPECT_EQ(Spin()->text(), QStringLiteral("85%"));
    EXPECT_TRUE(Child<QGroupBox>(&dialog, "m_detViewVolGroup")->isVisible());
}

TEST_F(LosDetectorDlgTest, ApplyHandsOverTheChosenValuesAndTheModeDecidesWhatIsKept)
{
    // Mode 0 keeps the volume colour and the transparency; modes 1 and 2 keep the background
    // alone, so the other two stay at blue and 85.
    const struct {
        int mode;
        bool volumeShown;
        QColor keptVolume;
        int keptTransparency;
    } cases[] = {
        {0, true, QColor(0, 200, 0), 40},
        {1, false, QColor(Qt::blue), 85},
        {2, false, QColor(Qt::blue), 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        RecordingView view(c.mode);
        OpenFrom(view);
        EXPECT_EQ(Child<QGroupBox>(&dialog, "m_detViewVolGroup")->isVisible(), c.volumeShown);
        mainWindow.colors.WillChoose(QColor(200, 0, 0));
        Click(&dialog, "m_bckgndColorButton");
        mainWindow.colors.WillChoose(QColor(0, 200, 0));
        // Calling the slot directly sets a volume colour in modes 1 and 2 as well, where
        // m_detViewVolGroup is hidden. The dialog still hands the colour over, and it is the mode
        // that drops it.
        dialog.OnViewVolColorBtnClicked();
        Spin()->setValue(40);
        Click(&dialog, "m_applyButton");
        ASSERT_EQ(view.applied.size(), 1u);
        EXPECT_EQ(view.applied[0].background, QColor(200, 0, 0));
        EXPECT_EQ(view.applied[0].volume, QColor(0, 200, 0));
        EXPECT_EQ(view.applied[0].transparency, 40);
        EXPECT_EQ(view.settings.background, QColor(200, 0, 0));
        EXPECT_EQ(view.settings.viewVolumeColor, c.keptVolume);
        EXPECT_EQ(view.settings.transparency, c.keptTransparency);
        EXPECT_TRUE(dialog.isVisible()) << "Apply keeps the dialog open";
        EXPECT_EQ(mainWindow.colors.requests.back(), QColor(Qt::blue)) << "the chooser starts at the current colour";
    }
}

TEST_F(LosDetectorDlgTest, OkAppliesAndClosesCancelAppliesNothing)
{
    RecordingView view(0);
    OpenFrom(view);
    mainWindow.colors.WillChoose(QColor(10, 20, 30));
    Click(&dialog, "m_bckgndColorButton");
    Click(&dialog, "m_cancelButton");
    EXPECT_TRUE(view.applied.empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    OpenFrom(view);
    EXPECT_EQ(dialog.BackgroundColor(), QColor(Qt::black)) << "reopening reloads the shared colour";
    Click(&dialog, "m_okButton");
    ASSERT_EQ(view.applied.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LosDetectorDlgTest, ACancelledColourChooserChangesNothing)
{
    RecordingView view(0);
    OpenFrom(view);
    // An invalid QColor is what Qt's colour dialog returns when it is cancelled. UsedUp at the end
    // shows that the chooser was really asked, so the test can't pass on a button that does
    // nothing.
    mainWindow.colors.WillChoose(QColor());
    Click(&dialog, "m_viewVolColorButton");
    EXPECT_EQ(dialog.ViewVolumeColor(), QColor(Qt::blue));
    EXPECT_EQ(PixelOf(Child<QLabel>(&dialog, "m_viewVolColorLabel")), QColor(Qt::blue));
    EXPECT_TRUE(mainWindow.colors.UsedUp());
}

TEST_F(LosDetectorDlgTest, WithoutAViewApplyOnlyUpdatesTheDialog)
{
    RecordingView view(0);
    OpenFrom(view);
    // With no view to apply to, OK still takes 12 into the dialog's own value, while the shared
    // settings stay at 85.
    mainWindow.losView3D = nullptr;
    Spin()->setValue(12);
    Click(&dialog, "m_okButton");
    EXPECT_EQ(dialog.Transparency(), 12);
    EXPECT_TRUE(view.applied.empty());
    EXPECT_EQ(SharedView3DSettings().transparency, 85);
}

TEST_F(LosDetectorDlgTest, TransparencyIsAPercentageBetweenZeroAndHundred)
{
    RecordingView view(0);
    OpenFrom(view);
    const struct {
        const char* typed;
        // Keys arrive one at a time, so "101" is accepted as far as "10" and the last digit is
        // refused because it would pass 100.
        int value;
    } cases[] = {{"0", 0}, {"100", 100}, {"101", 10}};
    for (const auto& c : cases) {
        Spin()->selectAll();
        QTest::keyClicks(Spin(), QString::fromLatin1(c.typed));
        Spin()->interpretText();
        EXPECT_EQ(Spin()->value(), c.value) << c.typed;
    }
}

TEST_F(LosDetectorDlgTest, KeysReachTheirButtons)
{
    RecordingView view(0);
    OpenFrom(view);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(view.applied.empty());

    OpenFrom(view);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(view.applied.size(), 1u);
}

// The help slot of the form, recorded.
class HelpRecordingDialog : public LOSDetectorDlg {
public:
    void OnHelpButtonClicked() override { ++helpCalls; }
    int helpCalls = 0;
};

TEST(LosDetectorDlgForm, F1ReachesTheHelpSlotAndTheFormsOwnSlotsOnlyReport)
{
    // A QWidget can't be constructed without a QApplication, and this test has no fixture to see
    // to that.
    TestApplication();
    HelpRecordingDialog dialog;
    EXPECT_EQ(dialog.objectName(), "LOSDetectorDlg");
    EXPECT_EQ(dialog.windowTitle(), "Detector - Target View Settings");
    dialog.show();
    dialog.activateWindow();
    // Qt delivers shortcuts to the active window, so F1 sent any earlier could get lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    // A shortcut clicks its button the animated way, after a moment.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.helpCalls > 0; }, 2000));
    EXPECT_EQ(dialog.helpCalls, 1);
    EXPECT_TRUE(dialog.isVisible());

    LOSDetectorDlg form;
    // Set up after the form is built, so that the list compared holds the warnings of the two
    // clicks.
    CapturedWarnings warnings;
    Click(&form, "m_applyButton");
    Click(&form, "m_bckgndColorButton");
    EXPECT_EQ(warnings.Texts(), (std::vector<std::string>{
                                    "LOSDetectorDlg::OnApplyButtonClicked(): Not implemented yet",
                                    "LOSDetectorDlg::OnBackgroundColorBtnClicked(): Not implemented yet"}));
}

TEST(View3DSettings, StartBlackBlueAndEightyFivePercent)
{
    const View3DSettings settings;
    EXPECT_EQ(settings.background, QColor(Qt::black));
    EXPECT_EQ(settings.viewVolumeColor, QColor(Qt::blue));
    EXPECT_EQ(settings.transparency, 85);
}

}  // namespace
}  // namespace didevod::test
