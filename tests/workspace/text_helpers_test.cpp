#include "workspace/file_helpers.h"
#include "workspace/preferences_line_readers.h"
#include "workspace/text_helpers.h"

#include <gtest/gtest.h>

#include <QTextStream>

#include <cstring>

namespace {

TEST(WorkspaceTextHelpersTest, ParsesWholeNumbersInExponentFormOnly)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"1.5e3", true, 1500},   {"2E2", true, 200},     {"7e0", true, 7},
        {"2.e3", true, 2000},    {"0e99", true, 0},      {"2.147483647e9", true, 2147483647},
        {"1.25e1", false, 0},    {"1e-2", false, 0},     {"9e99", false, 0},
        {"2.147483648e9", false, 0}, {"3e10", false, 0}, {"1500", false, 0},
        {"1.2.3e4", false, 0},   {"1e2e3", false, 0},    {"xe3", false, 0},
        {"1ex", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(ParseExponentInt(QString::fromLatin1(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(WorkspaceTextHelpersTest, FindsFirstWhiteSpaceOneBased)
{
    EXPECT_EQ(FindFirstWhiteSpace(QStringLiteral("ab cd")), 3);
    EXPECT_EQ(FindFirstWhiteSpace(QStringLiteral("abcd")), 5);
    EXPECT_EQ(FindFirstWhiteSpace(QString()), 1);
    EXPECT_EQ(FindFirstWhiteSpace(QStringLiteral("abc\td")), 4);
}

TEST(WorkspaceTextHelpersTest, ConvertsLatin1TextsBothWays)
{
    EXPECT_EQ(NewCStringFromQString(QString()), nullptr);
    const auto copy = NewCStringFromQString(QStringLiteral("Al \u00e9"));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "Al \xe9");
    EXPECT_EQ(QStringToStdString(QStringLiteral("caf\u00e9")), std::string("caf\xe9"));
    EXPECT_EQ(StdStringToQString(std::string("caf\xe9")), QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(StdStringToQString(std::string()).isEmpty());
}

TEST(WorkspaceTextHelpersTest, WorkspacePathsJoinAndCollapse)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* expected;
    };
    const Case cases[] = {
        {"data/x.txt", "/w", "/w/data/x.txt"},
        {"../x", "/w/sub", "/w/x"},
        {"./a/./b", "/w/", "/w/a/b"},
        {"/abs/file", "/w", "/abs/file"},
        {"data/x.txt", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeAbsoluteWorkspacePath(QString::fromLatin1(c.path), QString::fromLatin1(c.dir), false),
                  QString::fromLatin1(c.expected));
    }
}

TEST(WorkspaceTextHelpersTest, PreferenceLinesDropLabelEqualsAndOneBlank)
{
    QString text = QStringLiteral("Width = 640\nName = a = b\nno equals\nCount = x\n");
    QTextStream in(&text);
    bool ok = false;
    EXPECT_EQ(ReadIntValueFromTextStream(in, &ok), 640);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadStringValueFromTextStream(in), QStringLiteral("a = b"));
    EXPECT_EQ(ReadStringValueFromTextStream(in), QStringLiteral("o equals"));
    EXPECT_EQ(ReadIntValueFromTextStream(in, &ok), 0);
    EXPECT_FALSE(ok);
}

}  // namespace
