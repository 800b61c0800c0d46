/*
 * Runs the preferences dialog without a user and checks what it leaves in the PlotPreferences
 * object. EditWith installs a runner that scripts the dialog in place of its blocking loop, and
 * Edit returns the result. Several tests compare the written text of the preferences before and
 * after, which also catches changes to settings they do not name. Others load a dialog directly to
 * look at its lists, warnings and help button.
 */
#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/help_pages.h"
#include "plot/plot_preferences.h"
#include "plot/plot_preferences_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace didevod::test;

// The preferences in their saved form, so that one comparison covers everything that is written.
QString WrittenText(PlotPreferences& preferences)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    preferences.Write(&buffer);
    return QString::fromUtf8(buffer.data());
}

// Empty when no family is fixed-pitch; the caller has to check for that.
QString FirstFixedPitchFamily()
{
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) {
            return family;
        }
    }
    return QString();
}

// Picks a combo entry as the user does: the entry becomes current and the
// combo reports it activated.
void Pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_GE(index, 0) << text.toStdString();
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user, so
    // the next line emits it.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries.append(combo->itemText(i));
    }
    return entries;
}

class PreferencesDialogTest : public ::testing::Test {
protected:
    // The runner, help path and browser program are not members of the fixture and would carry
    // over into the next test.
    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        VGLGraphWidget::SetPlotHelpPath(QString());
        SetPlotBrowserProgram(QString());
    }

    // Edit with the dialog scripted by `edit`; returns Edit's result.
    int EditWith(const std::function<void(DlgVeltarPlotPreferencesImpl&)>& edit)
    {
        SetPlotDialogRunner([&edit](QDialog& dialog) {
            // The cast to a reference throws if Edit opens some other kind of dialog.
            edit(dynamic_cast<DlgVeltarPlotPreferencesImpl&>(dialog));
            // The script has clicked OK or Cancel by now, so the result is already set; Cancel
            // gives 0.
            return dialog.result();
        });
        return preferences.Edit(nullptr);
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    PlotPreferences preferences;
};

TEST_F(PreferencesDialogTest, DefaultsThenCancelLeavesThePreferencesAlone)
{
    // The font, tick style and digits are moved off their defaults first, so that defaults leaking
    // into the preferences would change the written text.
    QFont title = preferences.GetTitleFont();
    title.setPointSize(16);
    preferences.SetTitleFont(title);
    preferences.GetAxisPreferences()->m_tickStyle = 2;
    preferences.GetAxisPreferences()->m_decimalDigits = 4;
    const QString before = WrittenText(preferences);
    const int result = EditWith([](DlgVeltarPlotPreferencesImpl& dialog) {
        // Resets what the dialog shows; the preferences would change only on OK, which this script
        // does not press.
        dialog.m_defaultsBtn->click();
        EXPECT_EQ(dialog.m_styleCombo->currentIndex(), 0) << "the dialog shows the defaults";
        dialog.m_cancelBtn->click();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WrittenText(preferences), before);
}

TEST_F(PreferencesDialogTest, OkStoresExactlyTheTickLabelFontChosen)
{
    const QString family = FirstFixedPitchFamily();
    ASSERT_FALSE(family.isEmpty()) << "the font database offers no fixed-pitch family";
    const QStringList before = WrittenText(preferences).split('\n');
    const int result = EditWith([&family](DlgVeltarPlotPreferencesImpl& dialog) {
        Pick(dialog.m_fontItemCombo, "Tick labels");
        Pick(dialog.m_fontsCombo, family);
        Pick(dialog.m_sizeCombo, "10");
        dialog.m_boldCheckBox->setChecked(true);
        dialog.m_okBtn->click();
    });
    EXPECT_NE(result, 0);
    const QStringList after = WrittenText(preferences).split('\n');
    ASSERT_EQ(after.size(), before.size());
    // The line that heads the font's record. The family stands three lines below it and the size
    // with the style flags four below; all other lines must be unchanged.
    const qsizetype record = before.indexOf("Tick label font");
    ASSERT_GE(record, 0);
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (i == record + 3) {
            EXPECT_EQ(after[i], family);
        } else if (i == record + 4) {
            // 10 is the size picked, and the 1 after it goes with the bold box.
            EXPECT_EQ(after[i], "10  1  0  0");
        } else {
            EXPECT_EQ(after[i], before[i]) << "line " << i;
        }
    }
}

TEST_F(PreferencesDialogTest, TickLabelsOfferFixedPitchFamiliesOnly)
{
    DlgVeltarPlotPreferencesImpl dialog;
    dialog.LoadPreferences(preferences);
    const QStringList all = Entries(dialog.m_fontsCombo);
    EXPECT_EQ(all, QFontDatabase::families());
    EXPECT_TRUE(dialog.m_applyToAllCheckBox->isEnabled());

    Pick(dialog.m_fontItemCombo, "Tick labels");
    const QStringList fixed = Entries(dialog.m_fontsCombo);
    EXPECT_FALSE(fixed.isEmpty());
    for (const QString& family : fixed) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    }
    // Needs at least one proportional family in the font database, otherwise both lists would be
    // equal.
    EXPECT_LT(fixed.size(), all.size());
    // The tick label font is left out of the shared setting, so the box is off while that item is
    // picked.
    EXPECT_FALSE(dialog.m_applyToAllCheckBox->isEnabled());

    // Another item brings the full list back.
    Pick(dialog.m_fontItemCombo, "Legend");
    EXPECT_EQ(Entries(dialog.m_fontsCombo), all);
    EXPECT_TRUE(dialog.m_applyToAllCheckBox->isEnabled());
}

TEST_F(PreferencesDialogTest, ApplyToAllSetsTheTitleAxisTitleAndLegendFonts)
{
    // The second family of the list; value gives an empty string when there are fewer than two.
    const QString family = QFontDatabase::families().value(1);
    const QFont tickLabels = preferences.GetAxisPreferences()->m_tickLabelFont;
    const int result = EditWith([&family](DlgVeltarPlotPreferencesImpl& dialog) {
        // The axis titles are only the item being edited; with the box checked the title and
        // legend fonts must follow.
        Pick(dialog.m_fontItemCombo, "Axes titles");
        dialog.m_applyToAllCheckBox->setChecked(true);
        Pick(dialog.m_fontsCombo, family);
        Pick(dialog.m_sizeCombo, "14");
        dialog.m_italicCheckBox->setChecked(true);
        dialog.m_okBtn->click();
    });
    ASSERT_NE(result, 0);
    for (const QFont& font : {preferences.GetTitleFont(), preferences.GetAxisPreferences()->m_axisTitleFont,
                              preferences.GetLayerPreferences()->m_legendFont}) {
        EXPECT_EQ(font.family(), family);
        EXPECT_EQ(font.pointSize(), 14);
        EXPECT_TRUE(font.italic());
        // The bold box was not checked, so the weight stays normal.
        EXPECT_EQ(font.weight(), QFont::Normal);
    }
    EXPECT_EQ(preferences.GetAxisPreferences()->m_tickLabelFont, tickLabels);
}

TEST_F(PreferencesDialogTest, DigitFieldsShowDefaultForAutomaticAndStoreItAgain)
{
    preferences.GetAxisPreferences()->m_decimalDigits = 3;
    // -1 stands for automatic: the default box is checked and the field is empty and disabled. OK
    // must store -1 again, not 0.
    preferences.GetAxisPreferences()->m_exponentDigits = -1;
    const int result = EditWith([](DlgVeltarPlotPreferencesImpl& dialog) {
        EXPECT_FALSE(dialog.m_defaultDecDigitsChkBox->isChecked());
        EXPECT_EQ(dialog.m_numDecDigitsEdit->text(), "3");
        EXPECT_TRUE(dialog.m_numDecDigitsEdit->isEnabled());
        EXPECT_TRUE(dialog.m_defaultExpDigitsChkBox->isChecked());
        EXPECT_TRUE(dialog.m_numExpDigitsEdit->text().isEmpty());
        EXPECT_FALSE(dialog.m_numExpDigitsEdit->isEnabled());
        dialog.m_okBtn->click();
    });
    ASSERT_NE(result, 0);
    EXPECT_EQ(preferences.GetAxisPreferences()->m_decimalDigits, 3);
    EXPECT_EQ(preferences.GetAxisPreferences()->m_exponentDigits, -1);

    EditWith([](DlgVeltarPlotPreferencesImpl& dialog) {
        // With the default off, an empty field no longer means automatic and is stored as 0, not
        // -1.
        dialog.m_defaultDecDigitsChkBox->setChecked(false);
        dialog.m_numDecDigitsEdit->clear();
        dialog.m_okBtn->click();
    });
    EXPECT_EQ(preferences.GetAxisPreferences()->m_decimalDigits, 0) << "an empty field stores 0";
}

TEST_F(PreferencesDialogTest, AnUnknownFontItemWarnsAndShowsADefaultFont)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture; the list is
    // static to be reachable and is cleared for a repeated run.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                warnings.append(text);
            }
        });
    DlgVeltarPlotPreferencesImpl dialog;
    dialog.LoadPreferences(preferences);
    // 7 is an index the dialog knows no font item for; it must warn and carry on.
    dialog.OnFontItemComboActivated(7);
    // The handler applies to the whole process, so it is put back before the check.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList{"Bad value for combo box id"});
}

TEST_F(PreferencesDialogTest, HelpNeedsTheHelpFolderAndAStartableBrowser)
{
    DlgVeltarPlotPreferencesImpl dialog;
    // The first case has a working browser, so its message comes from the missing help folder
    // alone. The other failures are no browser set, a path that does not exist, and a file that
    // exists but is no program. Only a program that starts gives no message.
    const struct {
        QString helpPath;
        QString browser;
        QStringList messages;
    } cases[] = {
        {QString(), "/bin/true", {"Help path not found."}},
        {"/opt/manual/html", QString(), {"Unable to find browser"}},
        {"/opt/manual/html", "/no/such/browser", {"Unable to find browser"}},
        {"/opt/manual/html", DIDEVOD_SOURCE_DIR "/CMakeLists.txt", {"Unable to find browser"}},
        {"/opt/manual/html", "/bin/true", {}},
    };
    for (const auto& c : cases) {
        messages.Clear();
        VGLGraphWidget::SetPlotHelpPath(c.helpPath);
        SetPlotBrowserProgram(c.browser);
        dialog.m_helpBtn->click();
        EXPECT_EQ(messages.Texts(), c.messages) << c.helpPath.toStdString() << " " << c.browser.toStdString();
    }
}

}  // namespace
