/*
 * Drives the dialog that asks for the path of a filter response function, through its edit and
 * buttons as a user would. OK trims the text and either accepts it or shows a message and stays
 * open; the accepted path is held apart from the text in the edit, so the tests check the two
 * separately. The fake main window stands in for the file chooser and records help requests, and
 * PageMessages collects the messages shown.
 */
#include "setup/filter_resp_func_dlg_impl.h"

#include "tests/setup/page_harness.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

class FilterRespFuncDlgTest : public ::testing::Test {
protected:
    void Type(const QString& text) { TypeInto(&dialog, "m_filterRespFnFilepathEdit", text); }
    QString EditText() { return Child<QLineEdit>(&dialog, "m_filterRespFnFilepathEdit")->text(); }

    FakeMainWindow mainWindow;
    PageMessages messages;
    FilterRespFuncDlgImpl dialog{nullptr, mainWindow, QStringLiteral("frf dlg"), true};
};

TEST_F(FilterRespFuncDlgTest, OkTakesThePathWithoutSurroundingBlanks)
{
    const struct {
        QString typed;
        QString accepted;  // empty: refused
    } cases[] = {
        {QStringLiteral("  a.dat  "), QStringLiteral("a.dat")},
        {QStringLiteral("filters/xrd 1.dat"), QStringLiteral("filters/xrd 1.dat")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A new dialog for each case, because an accepted path outlives a later refusal: a shared
        // one would still return an earlier path where the blank cases expect an empty one.
        FilterRespFuncDlgImpl fresh(nullptr, mainWindow, QStringLiteral("frf dlg"), true);
        messages.texts.clear();
        fresh.show();
        TypeInto(&fresh, "m_filterRespFnFilepathEdit", c.typed);
        Click(&fresh, "m_okButton");
        EXPECT_EQ(fresh.GetFilePath(), c.accepted);
        if (c.accepted.isEmpty()) {
            EXPECT_EQ(messages.texts,
                      QStringList{QStringLiteral("You must enter a file path for the Filter Response Function.")});
            EXPECT_TRUE(fresh.isVisible()) << "a refused path keeps the dialog open";
        } else {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(fresh.result(), QDialog::Accepted);
        }
    }
}

TEST_F(FilterRespFuncDlgTest, ARefusalOrCancelKeepsTheEarlierPath)
{
    dialog.show();
    Type(QStringLiteral("first.dat"));
    Click(&dialog, "m_okButton");
    // The same dialog is shown again after its OK, so what it keeps from one use to the next can
    // be seen.
    dialog.show();
    Type(QStringLiteral("second.dat"));
    Click(&dialog, "m_cancelButton");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetFilePath(), QStringLiteral("first.dat"));
    EXPECT_EQ(EditText(), QStringLiteral("second.dat")) << "the edit keeps its text for the next use";
    dialog.show();
    // A single blank trims to nothing and is refused, which must not overwrite the path accepted
    // earlier.
    Type(QStringLiteral(" "));
    Click(&dialog, "m_okButton");
    EXPECT_EQ(dialog.GetFilePath(), QStringLiteral("first.dat"));
}

TEST_F(FilterRespFuncDlgTest, BrowseFillsTheEditUnlessCancelled)
{
    dialog.show();
    Type(QStringLiteral("typed.dat"));
    // An empty choice stands for a cancelled chooser, so the typed text has to stay.
    mainWindow.WillChoose(QString());
    Click(&dialog, "m_browseButton");
    EXPECT_EQ(EditText(), QStringLiteral("typed.dat"));
    mainWindow.WillChoose(QStringLiteral("/data/filters/xrd_response"));
    Click(&dialog, "m_browseButton");
    EXPECT_EQ(EditText(), QStringLiteral("/data/filters/xrd_response"));
    EXPECT_TRUE(dialog.isVisible()) << "browsing never closes the dialog";
    // The cancelled browse counts too: both clicks opened a chooser.
    ASSERT_EQ(mainWindow.choosers.size(), 2u);
    EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Select Filter Reponse Function File"));
    EXPECT_EQ(mainWindow.choosers[0].startDirectory, QStringLiteral("."));
    EXPECT_EQ(mainWindow.choosers[0].filter, QStringLiteral("All files (*)"));
}

TEST_F(FilterRespFuncDlgTest, HelpShowsTheResponseFunctionPage)
{
    Click(&dialog, "m_helpButton");
    // The whole list is compared, so building the dialog must not record a call of its own.
    EXPECT_EQ(mainWindow.calls, std::vector<std::string>{"help setup/response_fns.html"});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Filter Response Function"));
}

}  // namespace
}  // namespace didevod::test
