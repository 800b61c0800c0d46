/*
 * Checks plot preferences through their text form: a fresh object must write exactly the stored
 * golden text, and reading that text or an altered copy must give the expected settings. The
 * helpers put strings behind in-memory devices, so a typical test goes from setters through Write
 * and Read back to getters, then compares the written text again. The later tests cover the
 * template register, which ties three-number keys to template files, then the font helpers, the
 * two ways of copying and a cancelled dialog.
 */
#include "plot/blocking_calls.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"
#include "tests/plot/plot_test_support.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using didevod::test::PlotTestApplication;

// The open is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value. If the file is missing the result is an empty array, and the callers' comparisons then
// fail as well.
QByteArray GoldenText()
{
    // The directory macro has to expand to a string literal, since it is joined with the path
    // after it at compile time.
    QFile file(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/plot/prefs_default.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray WrittenText(PlotPreferences& preferences)
{
    QByteArray text;
    QBuffer buffer(&text);
    // Write is handed a device that is already open; a QBuffer that has not been opened accepts no
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    preferences.Write(&buffer);
    return text;
}

// The text is taken by value because QBuffer needs a pointer to a modifiable array, while callers
// pass constants and temporaries. The result is Read's own: 0 when the text is accepted, 1 when
// its first line is wrong.
int ReadText(PlotPreferences& preferences, QByteArray text)
{
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return preferences.Read(&buffer);
}

// The golden text with one piece replaced.
QByteArray Golden(const char* from, const char* to)
{
    QByteArray text = GoldenText();
    // Without this check, a change to the golden file could turn the replacement into a no-op, and
    // the case would then run on undamaged text.
    EXPECT_TRUE(text.contains(from)) << from;
    return text.replace(from, to);
}

// Replaces the whole empty template section, so the data must bring its own opening and closing
// lines, or leave them out to make a damaged section.
QByteArray GoldenWithTemplateData(const char* data)
{
    return Golden("[Template data]\n0\n[End template data]\n", data);
}

class Preferences : public ::testing::Test {
public:
    // Declared before the preferences because members are built in order, and the fonts inside
    // them need the application to exist.
    QApplication& application = PlotTestApplication();
    PlotPreferences preferences;
};

TEST_F(Preferences, DefaultsWriteTheGoldenTextAndReadItBack)
{
    const QByteArray golden = GoldenText();
    EXPECT_EQ(WrittenText(preferences), golden);

    // The reading half starts from values that differ from the defaults, so a field the reader
    // skipped would keep its changed value and show up in the comparison.
    PlotPreferences changed;
    changed.SetOrigin(1, 2, 3);
    changed.GetAxisPreferences()->m_decimalDigits = 4;
    changed.GetAxisPreferences()->m_showTitles = false;
    changed.m_format = 5;
    ASSERT_EQ(ReadText(changed, golden), 0);
    EXPECT_EQ(WrittenText(changed), golden);
    // The format number is part of the text: 5 was set before the read and the golden text's 2
    // replaces it.
    EXPECT_EQ(changed.m_format, 2);
    EXPECT_EQ(changed.GetAxisPreferences()->m_decimalDigits, -1);
    EXPECT_EQ(changed.GetAxisPreferences()->m_exponentDigits, -1);
    EXPECT_TRUE(changed.GetAxisPreferences()->m_showTitles);
    EXPECT_EQ(changed.GetAxisPreferences()->m_tickLabelFont.styleStrategy(), 576);
}

TEST_F(Preferences, EveryValueSurvivesTheText)
{
    preferences.SetOrigin(12.5, 0.001, -3);
    preferences.SetAxesLength(60, 1e-7, 2.5e6);
    preferences.SetMaxLinearRange(1e5);
    QFont title("Arial", 14);
    // The text has room for a bold flag but not for a weight. Demi-bold is therefore written as 1
    // and comes back as QFont::Bold in the check below.
    title.setWeight(QFont::DemiBold);
    title.setItalic(true);
    title.setUnderline(true);
    title.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    preferences.SetTitleFont(title);
    AxisPreferences& axes = *preferences.GetAxisPreferences();
    axes.m_axisType = 1;
    axes.m_tickType = 2;
    axes.m_axisPosition = 1;
    axes.m_tickStyle = 3;
    axes.m_decimalDigits = 2;
    axes.m_exponentDigits = 3;
    axes.m_expCase = 1;
    // Two of the four show flags are off and two stay on, so mixing up an off flag with an on one
    // between writing and reading would be noticed.
    axes.m_showAxis = false;
    axes.m_showLabels = false;
    preferences.GetLayerPreferences()->m_legendFont.setPointSize(11);

    const QByteArray text = WrittenText(preferences);
    // The layout is fixed down to the blanks: two between values, and small or large numbers in
    // exponent form with at least two exponent digits, as in 1e-07 and 2.5e+06.
    EXPECT_TRUE(text.contains("Origin:              12.5  0.001  -3\n"));
    EXPECT_TRUE(text.contains("Axes_Length:         60  1e-07  2.5e+06\n"));
    // A font takes three lines: the family, then point size 14 with three style flags, then style
    // hint 0 (SansSerif) and strategy 128 (PreferAntialias).
    EXPECT_TRUE(text.contains("Arial\n14  1  1  1\n0  128\n"));

    PlotPreferences read;
    ASSERT_EQ(ReadText(read, text), 0);
    EXPECT_TRUE(read.GetOrigin() == VVector3D(12.5, 0.001, -3));
    EXPECT_TRUE(read.GetAxesLength() == VVector3D(60, 1e-7, 2.5e6));
    EXPECT_EQ(read.GetMaxLinearRange(), 1e5);
    EXPECT_EQ(read.GetTitleFont().family(), "Arial");
    EXPECT_EQ(read.GetTitleFont().pointSize(), 14);
    EXPECT_EQ(read.GetTitleFont().weight(), QFont::Bold);
    EXPECT_TRUE(read.GetTitleFont().italic() && read.GetTitleFont().underline());
    EXPECT_EQ(read.GetTitleFont().styleHint(), QFont::SansSerif);
    EXPECT_EQ(read.GetTitleFont().styleStrategy(), QFont::PreferAntialias);
    const AxisPreferences& readAxes = *read.GetAxisPreferences();
    EXPECT_EQ(readAxes.m_axisType, 1);
    EXPECT_EQ(readAxes.m_tickType, 2);
    EXPECT_EQ(readAxes.m_axisPosition, 1);
    EXPECT_EQ(readAxes.m_tickStyle, 3);
    EXPECT_EQ(readAxes.m_decimalDigits, 2);
    EXPECT_EQ(readAxes.m_exponentDigits, 3);
    EXPECT_EQ(readAxes.m_expCase, 1);
    EXPECT_FALSE(readAxes.m_showAxis);
    EXPECT_TRUE(readAxes.m_showTicks);
    EXPECT_FALSE(readAxes.m_showLabels);
    EXPECT_TRUE(readAxes.m_showTitles);
    EXPECT_EQ(read.GetLayerPreferences()->GetLegendFont().pointSize(), 11);
    // A second write gives the same text even though the weight changed from demi-bold to bold,
    // because both are written as the same flag.
    EXPECT_EQ(WrittenText(read), text);
}

TEST_F(Preferences, TextWithCarriageReturnsReadsAsWithout)
{
    QByteArray text = GoldenWithTemplateData("[Template data]\n1\n/srv/plots/a.vgt\n1\n1_0_2\n[End template data]\n");
    PlotPreferences plain;
    // This read has to come before the next one, since replace below changes text in place.
    ASSERT_EQ(ReadText(plain, text), 0);
    PlotPreferences carriageReturns;
    ASSERT_EQ(ReadText(carriageReturns, text.replace("\n", "\r\n")), 0);
    EXPECT_EQ(WrittenText(carriageReturns), WrittenText(plain));
    // Paths keep their blanks as written, so a carriage return left at the end of the line would
    // become part of the path and of the register's key.
    EXPECT_EQ(carriageReturns.GetTemplateFiles(), QStringList{"/srv/plots/a.vgt"});
}

// What a damaged or older text leaves in preferences whose origin, legend
// size and tick-label strategy were changed first.
TEST_F(Preferences, DamagedTextsKeepWhatTheyCannotGive)
{
    // One altered text, the result Read must return for it, and a check of what the preferences
    // hold afterwards.
    struct Case {
        const char* situation;
        QByteArray text;
        int result;
        std::function<void(PlotPreferences&)> check;
    };
    const Case cases[] = {
        {"first line wrong", Golden("[Plot Preferences]", "[Plot Prefs]"), 1,
         [](PlotPreferences& p) {
             // A wrong first line stops the read before any value is taken, so the origin and
             // legend size set in the loop below are still there.
             EXPECT_TRUE(p.GetOrigin() == VVector3D(1, 1, 1));
             EXPECT_EQ(p.GetLayerPreferences()->GetLegendFont().pointSize(), 20);
         }},
        {"opening line with blanks", Golden("[General_Preferences]", "  [General_Preferences] "), 0,
         [](PlotPreferences& p) { EXPECT_TRUE(p.GetOrigin() == VVector3D(15, 20, 20)); }},
        {"general section unopened", Golden("[General_Preferences]", "[General]"), 0,
         [](PlotPreferences& p) { EXPECT_TRUE(p.GetOrigin() == VVector3D(1, 1, 1)); }},
        {"layer section unopened", Golden("[Layer_Preferences]", "[Layer]"), 0,
         [](PlotPreferences& p) {
             // Sections stand on their own: the general section before the unopened one is still
             // read, while the legend size stays at the 20 set beforehand.
             EXPECT_TRUE(p.GetOrigin() == VVector3D(15, 20, 20));
             EXPECT_EQ(p.GetLayerPreferences()->GetLegendFont().pointSize(), 20);
         }},
        {"show flag 2", Golden("1  1  1  1", "1  2  1  1"), 0,
         [](PlotPreferences& p) {
             // A show flag counts as on when it is exactly 1. The 2 in second place therefore
             // switches the ticks off instead of failing the read.
             EXPECT_TRUE(p.GetAxisPreferences()->m_showAxis);
             EXPECT_FALSE(p.GetAxisPreferences()->m_showTicks);
         }},
        {"unreadable number", Golden("Max._linear_range:   -1", "Max._linear_range:   none"), 0,
         [](PlotPreferences& p) {
             // A number that cannot be parsed becomes 0, not the previous value and not the
             // default -1, and the read still returns 0.
             EXPECT_EQ(p.GetMaxLinearRange(), 0.0);
             EXPECT_TRUE(p.GetAxesLength() == VVector3D(70, 70, 70));
         }},
        {"format 1 ignores the template data",
         GoldenWithTemplateData("[Template data]\n1\n/srv/plots/a.vgt\n0\n[End template data]\n")
             .replace("Format: 2", "Format: 1"),
         0,
         [](PlotPreferences& p) {
             // The section names one file, yet format 1 leaves the register empty. The strategy
             // check shows that the tick-label font is still set, since the loop changed it to
             // PreferDefault first.
             EXPECT_EQ(p.m_format, 1);
             EXPECT_TRUE(p.GetTemplateFiles().isEmpty());
             EXPECT_EQ(p.GetAxisPreferences()->m_tickLabelFont.styleStrategy(), 576);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        PlotPreferences p;
        // These starting values differ from the golden text's origin of 15, 20, 20, so a kept
        // value can be told from one that was read.
        p.SetOrigin(1, 1, 1);
        p.GetLayerPreferences()->m_legendFont.setPointSize(20);
        p.GetAxisPreferences()->m_tickLabelFont.setStyleStrategy(QFont::PreferDefault);
        EXPECT_EQ(ReadText(p, c.text), c.result);
        c.check(p);
    }
}

// The counts in the template section are upper limits on what is read. A negative count gives no
// entries, and one that is too large stops at the end of the text with the entries found so far
// kept.
TEST_F(Preferences, TemplateDataReadsOnlyTheLinesThatAreThere)
{
    struct Case {
        const char* situation;
        const char* data;
        QStringList files;
        QStringList keysOfFirst;
    };
    // An empty path drops its entry but its keys must still be consumed. In that case 2_2_2
    // disappears with the empty path, and /a.vgt gets 3_3_3 instead of being misread as a key.
    const Case cases[] = {
        {"two files", "[Template data]\n2\n/b.vgt\n1\n0_0_1\n/a.vgt\n0\n[End template data]\n",
         {"/b.vgt", "/a.vgt"}, {"0_0_1"}},
        {"negative counts", "[Template data]\n-3\n/b.vgt\n[End template data]\n", {}, {}},
        {"negative key count", "[Template data]\n1\n/b.vgt\n-1\n[End template data]\n", {"/b.vgt"}, {}},
        {"file count beyond the end", "[Template data]\n5\n/b.vgt\n1\n1_1_1\n", {"/b.vgt"}, {"1_1_1"}},
        {"key count beyond the end", "[Template data]\n1\n/b.vgt\n4\n1_1_1\n", {"/b.vgt"}, {"1_1_1"}},
        {"empty path", "[Template data]\n2\n\n1\n2_2_2\n/a.vgt\n1\n3_3_3\n[End template data]\n", {"/a.vgt"},
         {"3_3_3"}},
        {"path kept as written", "[Template data]\n1\n plots/a b.vgt \n0\n[End template data]\n",
         {" plots/a b.vgt "}, {}},
        {"wrong opening", "[Templates]\n1\n/b.vgt\n0\n[End template data]\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        PlotPreferences p;
        // Damage inside the template section does not fail the read; even a wrong opening line
        // gives 0 with an empty register.
        ASSERT_EQ(ReadText(p, GoldenWithTemplateData(c.data)), 0);
        EXPECT_EQ(p.GetTemplateFiles(), c.files);
        // Paths read are the register's keys as written; absolute ones can be
        // looked up.
        if (!c.files.isEmpty() && c.files.first().startsWith('/')) {
            const VPTemplate* first = p.GetTemplateByFile(c.files.first());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(p.GetTemplateKeys(first), c.keysOfFirst);
            // Reading preferences registers the path without opening the template file, so these
            // paths need not exist on disk.
            EXPECT_FALSE(first->IsLoaded());
        }
    }
}

TEST_F(Preferences, RegisterKeepsFilesAndKeysInTheOrderAdded)
{
    // An empty path and a path already registered are both refused with false, and neither adds an
    // entry.
    EXPECT_FALSE(preferences.AddTemplateFile(""));
    EXPECT_TRUE(preferences.AddTemplateFile("/srv/plots/b.vgt"));
    EXPECT_FALSE(preferences.AddTemplateFile("/srv/plots/b.vgt"));
    EXPECT_TRUE(preferences.AddTemplateFile("saved/a.vgt"));
    // Relative paths are stored as absolute ones, resolved against the working directory, so the
    // expected path has to be worked out at run time.
    const QString relative = QDir::current().absoluteFilePath("saved/a.vgt");
    EXPECT_EQ(preferences.GetTemplateFiles(), (QStringList{"/srv/plots/b.vgt", relative}));

    // Assigning to a file that is not registered adds it, which makes c.vgt the third entry.
    preferences.AssignTemplate("/srv/plots/c.vgt", {VInteger3D(1, 0, 2), VInteger3D()});
    preferences.AssignTemplate("saved/a.vgt", {VInteger3D(3, 3, 3), VInteger3D(1, 0, 2)});
    VPTemplate* a = preferences.GetTemplateByFile(relative);
    VPTemplate* c = preferences.GetTemplateByFile("/srv/plots/c.vgt");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    // A key belongs to one template at a time. 1_0_2 went to c first and the second assignment
    // moved it to a, while 0_0_0 stayed with c.
    EXPECT_EQ(preferences.GetTemplate(VInteger3D(1, 0, 2)), a);
    EXPECT_EQ(preferences.GetTemplate(VInteger3D()), c);
    // The call gave 3_3_3 first, yet 1_0_2 is listed first: it was already in the register under
    // c, and moving it to another template does not change its place.
    EXPECT_EQ(preferences.GetTemplateKeys(a), (QStringList{"1_0_2", "3_3_3"}));
    EXPECT_EQ(c->GetFullPath(), "/srv/plots/c.vgt");

    QStringList directories{"/srv/plots"};
    // Directories are added to the list passed in, without repeats: /srv/plots is there already
    // and holds two of the files, so just the saved directory is appended.
    preferences.GetTemplateDirs(directories);
    EXPECT_EQ(directories, (QStringList{"/srv/plots", QDir::current().absoluteFilePath("saved")}));

    // An empty path takes the keys away from their template. A key that was never assigned, like
    // 9_9_9, is tolerated, and the files stay registered even when they lose a key.
    preferences.AssignTemplate("", {VInteger3D(1, 0, 2), VInteger3D(9, 9, 9)});
    EXPECT_EQ(preferences.GetTemplate(VInteger3D(1, 0, 2)), nullptr);
    EXPECT_EQ(preferences.GetTemplate(VInteger3D(3, 3, 3)), a);
    EXPECT_EQ(preferences.GetTemplateFiles().size(), 3);

    // The register in its order, a file without keys included, comes back.
    const QByteArray text = WrittenText(preferences);
    EXPECT_TRUE(text.endsWith("[Template data]\n3\n/srv/plots/b.vgt\n0\n" + relative.toUtf8() +
                              "\n1\n3_3_3\n/srv/plots/c.vgt\n1\n0_0_0\n[End template data]\n"));
    PlotPreferences read;
    ASSERT_EQ(ReadText(read, text), 0);
    EXPECT_EQ(read.GetTemplateFiles(), preferences.GetTemplateFiles());
    EXPECT_NE(read.GetTemplateByFile("/srv/plots/b.vgt"), nullptr);
    EXPECT_EQ(WrittenText(read), text);
}

TEST(PreferencesFonts, BoldMeansAboveNormalWeight)
{
    // This test does not use the fixture, so it must create the application itself before the
    // first QFont.
    PlotTestApplication();
    // The limit lies just above Normal: Medium already counts as bold. A copy knows two weights,
    // so Light is raised to Normal and Black lowered to Bold.
    const struct {
        QFont::Weight weight;
        bool bold;
        QFont::Weight copied;
    } cases[] = {
        {QFont::Light, false, QFont::Normal},
        {QFont::Normal, false, QFont::Normal},
        {QFont::Medium, true, QFont::Bold},
        {QFont::DemiBold, true, QFont::Bold},
        {QFont::Black, true, QFont::Bold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.weight));
        QFont source("Courier New", 9);
        source.setWeight(c.weight);
        source.setItalic(true);
        source.setStyleHint(QFont::TypeWriter, QFont::StyleStrategy(0x240));
        EXPECT_EQ(IsPrefsFontBold(source), c.bold);
        // The target starts with another family and size, so a field that was not copied would
        // show.
        QFont copy("Times New Roman", 20);
        CopyPrefsFont(source, copy);
        EXPECT_EQ(copy.family(), "Courier New");
        EXPECT_EQ(copy.pointSize(), 9);
        EXPECT_EQ(copy.weight(), c.copied);
        EXPECT_TRUE(copy.italic());
        EXPECT_EQ(copy.styleStrategy(), 0x240);
    }
}

TEST_F(Preferences, CopiesTakeTheSettingsButNotTheTemplates)
{
    preferences.SetOrigin(5, 6, 7);
    QFont title = preferences.GetTitleFont();
    // Demi-bold tells the two ways of copying apart: the copy constructor keeps it, while
    // assignment reduces it to Bold.
    title.setWeight(QFont::DemiBold);
    preferences.SetTitleFont(title);
    preferences.AddTemplateFile("/srv/plots/b.vgt");
    preferences.GetAxisPreferences()->m_tickStyle = 2;

    const PlotPreferences copy(preferences);
    EXPECT_TRUE(copy.GetOrigin() == VVector3D(5, 6, 7));
    EXPECT_EQ(copy.GetAxisPreferences()->m_tickStyle, 2);
    EXPECT_EQ(copy.GetTitleFont().weight(), QFont::DemiBold);
    EXPECT_TRUE(copy.GetTemplateFiles().isEmpty());
    // Own vectors: changing the original leaves the copy.
    preferences.GetOrigin().Set(0, 0, 0);
    EXPECT_TRUE(copy.GetOrigin() == VVector3D(5, 6, 7));

    PlotPreferences assigned;
    // Set before the assignment to show what it leaves alone: the target keeps its own registered
    // files and its own format number.
    assigned.AddTemplateFile("/srv/plots/kept.vgt");
    assigned.m_format = 1;
    assigned = preferences;
    EXPECT_EQ(assigned.GetTitleFont().weight(), QFont::Bold);
    EXPECT_EQ(assigned.GetAxisPreferences()->m_tickStyle, 2);
    EXPECT_EQ(assigned.GetTemplateFiles(), QStringList{"/srv/plots/kept.vgt"});
    EXPECT_EQ(assigned.m_format, 1);
}

TEST_F(Preferences, ACancelledEditChangesNothing)
{
    const QByteArray before = WrittenText(preferences);
    // The runner stands in for showing the dialog and answers Rejected at once, so Edit must
    // return 0 and keep the settings.
    SetPlotDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(preferences.Edit(nullptr), 0);
    // The runner is set through a free function and outlives this test, so it has to be cleared.
    // The check above is an EXPECT, which lets this line run even when it fails.
    SetPlotDialogRunner(nullptr);
    EXPECT_EQ(WrittenText(preferences), before);
}

// These strings are the key lines of the template section, so their form is part of the text
// format: no padding, and a minus sign is kept.
TEST(TemplateKeys, AreTheThreeNumbersJoined)
{
    EXPECT_EQ(VInteger3D(1, 0, 2).ToString(), "1_0_2");
    EXPECT_EQ(VInteger3D(-4, 12, 7).ToString(), "-4_12_7");
    EXPECT_EQ(VInteger3D().ToString(), "0_0_0");
}

}  // namespace
