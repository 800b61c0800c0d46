/*
 * Runs the number-entry functions on typed text and compares the value, the ok flag and the
 * warning with expected ones. The first test is a table: each row goes through Read, which builds
 * new widgets and picks the function, while a CapturingSink collects what would be shown to the
 * user. The other two tests check that a rejected entry keeps its text, and that the text
 * DisplayedNumber makes gives the same double when GetStringDouble parses it.
 */
#include "setup/number_entry.h"
#include "tests/app/test_application.h"
#include "tests/workspace/capturing_sink.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using didevod::test::CapturingSink;

// Names the function that Read calls for a row. A new value needs its own case in Read, or its
// rows get NaN and fail.
enum class Reader { Double, LabeledDouble, DoubleInRange, StringDouble, Int, LabeledInt, IntInRange };

// One row: the input first, then the expected result. Rows are filled by position, so the order of
// the fields must not change without changing the rows. A row that expects failure has value 0,
// because that is what the functions return with ok false.
struct Case {
    Reader reader;
    const char* text;
    // Passed either as a string or as the text of a QLabel, depending on the reader. The
    // StringDouble rows leave it empty, since that function takes no label.
    const char* label;
    double min;
    double max;
    const char* range;  // the caller's range text of the InRange members
    // With false, a failure is still reported through ok and the value 0, but no warning may
    // appear.
    bool show;
    double value;
    bool ok;
    const char* message;  // nullptr: none shown
};

// Reads the case's text through its member; the value as a double.
double Read(const Case& c, bool* ok)
{
    QLineEdit edit(QString::fromLatin1(c.text));
    QLabel label(QString::fromLatin1(c.label));
    const QString labelText = QString::fromLatin1(c.label);
    const QString range = QString::fromLatin1(c.range != nullptr ? c.range : "");
    // These casts run for every row, also for those that read a double, so each min and max in the
    // table must fit an int; converting a double outside that range is undefined. The bounds 0.5
    // and 2.25 become 0 and 2 here, which does no harm because only the double readers use those
    // rows.
    const int intMin = static_cast<int>(c.min);
    const int intMax = static_cast<int>(c.max);
    switch (c.reader) {
    case Reader::Double: return GetLineEditDouble(&edit, labelText, c.min, c.max, ok, c.show);
    case Reader::LabeledDouble: return GetLabeledLineEditDouble(&edit, &label, c.min, c.max, ok, c.show);
    case Reader::DoubleInRange: return GetLineEditDoubleInRange(&edit, &label, c.min, c.max, range, ok, c.show);
    case Reader::StringDouble: return GetStringDouble(QString::fromLatin1(c.text), ok, c.show);
    case Reader::Int: return GetLineEditInt(&edit, labelText, intMin, intMax, ok, c.show);
    case Reader::LabeledInt: return GetLabeledLineEditInt(&edit, &label, intMin, intMax, ok, c.show);
    case Reader::IntInRange: return GetLineEditIntInRange(&edit, &label, intMin, intMax, range, ok, c.show);
    }
    // Reached only when the reader has no case above. NaN is unequal to every number, so the value
    // check in the test then fails.
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(NumberEntry, EachMemberReadsChecksAndReportsAsTabled)
{
    // Read makes a QLineEdit and a QLabel, and Qt widgets need an application object to exist
    // first.
    didevod::test::TestApplication();
    const char* toDouble = "Problem Converting Value to a Double\n\nAt Label:  Temperature:";
    const char* toInt = "Problem Converting Value to a Integer\n\nAt Label:  N:";
    // The bound 1e6 is expected as 1e+06, while 1000 in the next text keeps its plain digits.
    const char* xRange = "Value out of range.\n\nAt Label:  X:\n\nAllowable range =  [ 0 , 1e+06 ]";
    const char* nRange = "Value out of range.\n\nAt Label:  N:\n\nAllowable range =  [ 1 , 1000 ]";
    // For integers, the kind of failure depends on the step that rejects the text. "1.5E2" is 150
    // and passes, but "1.25e1" is 12.5, not whole, and "3000000000" exceeds the largest 32-bit
    // int, so both give the conversion message. "2e3" is 2000, a valid int above 1000, and gives
    // the range message. For doubles, "-1e-300" shows that the lower bound has no tolerance, and
    // "nan" is a range failure in a line edit but a conversion failure in StringDouble, which has
    // no range.
    const Case cases[] = {
        {Reader::Double, "", "Temperature:", 0, 1e6, nullptr, true, 0, false, toDouble},
        {Reader::Double, "abc", "Temperature:", 0, 1e6, nullptr, true, 0, false, toDouble},
        {Reader::Double, "2e6", "X:", 0, 1e6, nullptr, true, 0, false, xRange},
        {Reader::Double, "-1e-300", "X:", 0, 1e6, nullptr, true, 0, false, xRange},
        {Reader::Double, "0", "X:", 0, 1e6, nullptr, true, 0, true, nullptr},
        {Reader::Double, "1e6", "X:", 0, 1e6, nullptr, true, 1e6, true, nullptr},
        {Reader::Double, " 2.5 ", "X:", 0, 1e6, nullptr, true, 2.5, true, nullptr},
        {Reader::Double, "nan", "X:", 0, 1e6, nullptr, true, 0, false, xRange},
        {Reader::Double, "inf", "X:", 0, 1e6, nullptr, true, 0, false, xRange},
        {Reader::Double, "", "Temperature:", 0, 1e6, nullptr, false, 0, false, nullptr},
        {Reader::LabeledDouble, "2.25", "Size:", 0.5, 2.25, nullptr, true, 2.25, true, nullptr},
        {Reader::LabeledDouble, "3", "Size:", 0.5, 2.25, nullptr, true, 0, false,
         "Value out of range.\n\nAt Label:  Size:\n\nAllowable range =  [ 0.5 , 2.25 ]"},
        {Reader::DoubleInRange, "-1", "Radius:", 0, 1, "0 to 1 cm", true, 0, false,
         "Value out of range.\n\nAt Label:  Radius:\n\nAllowable range =  0 to 1 cm"},
        {Reader::DoubleInRange, "x", "Radius:", 0, 1, "0 to 1 cm", true, 0, false,
         "Problem Converting Value to a Double\n\nAt Label:  Radius:"},
        {Reader::StringDouble, " 2.5 ", "", 0, 0, nullptr, true, 2.5, true, nullptr},
        {Reader::StringDouble, " -1e30", "", 0, 0, nullptr, true, -1e30, true, nullptr},
        {Reader::StringDouble, "x", "", 0, 0, nullptr, true, 0, false,
         "Problem Converting Value to a Double\n\nValue:  x"},
        {Reader::StringDouble, " nan ", "", 0, 0, nullptr, true, 0, false,
         "Problem Converting Value to a Double\n\nValue:  nan"},
        {Reader::StringDouble, "-inf", "", 0, 0, nullptr, true, 0, false,
         "Problem Converting Value to a Double\n\nValue:  -inf"},
        {Reader::StringDouble, "x", "", 0, 0, nullptr, false, 0, false, nullptr},
        {Reader::Int, "3e2", "N:", 1, 1000, nullptr, true, 300, true, nullptr},
        {Reader::Int, "1.5E2", "N:", 1, 1000, nullptr, true, 150, true, nullptr},
        {Reader::Int, " 7 ", "N:", 1, 1000, nullptr, true, 7, true, nullptr},
        {Reader::Int, "1", "N:", 1, 1000, nullptr, true, 1, true, nullptr},
        {Reader::Int, "1000", "N:", 1, 1000, nullptr, true, 1000, true, nullptr},
        {Reader::Int, "", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "1.25e1", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "1e-2", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "2.5", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "1e12", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "3000000000", "N:", 1, 1000, nullptr, true, 0, false, toInt},
        {Reader::Int, "2e3", "N:", 1, 1000, nullptr, true, 0, false, nRange},
        {Reader::Int, "0", "N:", 1, 1000, nullptr, true, 0, false, nRange},
        {Reader::Int, "2e3", "N:", 1, 1000, nullptr, false, 0, false, nullptr},
        {Reader::LabeledInt, "12", "N:", 1, 10, nullptr, true, 0, false,
         "Value out of range.\n\nAt Label:  N:\n\nAllowable range =  [ 1 , 10 ]"},
        {Reader::IntInRange, "0", "N:", 1, 10, "1 to 10", true, 0, false,
         "Value out of range.\n\nAt Label:  N:\n\nAllowable range =  1 to 10"},
        {Reader::IntInRange, "4e1", "N:", 1, 100, "1 to 100", true, 40, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" at " + c.label);
        // A new sink for each row, so the count below covers the warnings of this row alone.
        CapturingSink sink;
        // Starts as the opposite of the expected flag, so a function that never writes ok fails
        // the row.
        bool ok = !c.ok;
        const double value = Read(c, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(value, c.value);
        if (c.message == nullptr) {
            EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral(" | ")).toStdString();
        } else {
            // An assertion rather than an expectation, because front() on an empty list is
            // undefined. It ends the whole test, so later rows are not run.
            ASSERT_EQ(sink.warnings.size(), 1);
            EXPECT_EQ(sink.warnings.front().trimmed().toStdString(), c.message);
        }
    }
}

TEST(NumberEntry, AFailureLeavesTheLineEditAsTyped)
{
    didevod::test::TestApplication();
    CapturingSink sink;
    // The text is 2000 with spaces around it, which is outside 1 to 1000. The spaces and the
    // exponent would reveal a function that writes trimmed or reformatted text back.
    QLineEdit edit(QStringLiteral(" 2e3 "));
    bool ok = true;
    GetLineEditInt(&edit, QStringLiteral("N:"), 1, 1000, &ok, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(edit.text(), QStringLiteral(" 2e3 "));
}

}  // namespace

namespace {

// A number shown on a page and read back is the number that was shown,
// in the shortest text that reads back so.
TEST(DisplayedNumber, ReadsBackAsTheSameDouble)
{
    // The texts pin the shortest form: 2000.0 has no decimal point, 1e20 turns to an exponent, and
    // a third needs sixteen digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-8.190778623577248, "-8.190778623577248"},
        {0.1, "0.1"},
        {0.01, "0.01"},
        {1e20, "1e+20"},
        {-1e-300, "-1e-300"},
        {2000.0, "2000"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString shown = DisplayedNumber(c.value);
        EXPECT_EQ(shown, QString::fromLatin1(c.text));
        bool ok = false;
        // Compared exactly, without a tolerance, since a text one digit too short would give a
        // neighbouring double.
        EXPECT_EQ(GetStringDouble(shown, &ok, false), c.value);
        EXPECT_TRUE(ok);
    }
}

}  // namespace
