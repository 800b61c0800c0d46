/*
 * Checks how the emulated registry finds values and lists keys: names match without regard to
 * case, "Default" and "." both mean a key's default value, and writing a value creates the keys on
 * its path.
 */
#include "tests/win32/com_test_support.h"

#include "win32/emulated_registry.h"

namespace didevod::test {
namespace {

using EmulatedRegistryTest = ComLayerTest;

TEST_F(EmulatedRegistryTest, DefaultValuesAnswerToDefaultAndDot)
{
    EmulatedRegistry::setValue(QStringLiteral("/Classes/CLSID/{ABC}/TypeLib/Default"), QStringLiteral("{LIB}"));
    EXPECT_EQ(EmulatedRegistry::value(QStringLiteral("/Classes/CLSID/{ABC}/TypeLib/.")), QStringLiteral("{LIB}"));
    EXPECT_EQ(EmulatedRegistry::value(QStringLiteral("/classes/clsid/{abc}/typelib/default")), QStringLiteral("{LIB}"));
    EmulatedRegistry::setValue(QStringLiteral("/Classes/CLSID/{ABC}/TypeLib/Version"), QStringLiteral("2.5"));
    EXPECT_EQ(EmulatedRegistry::value(QStringLiteral("/Classes/CLSID/{ABC}/TypeLib/VERSION")), QStringLiteral("2.5"));
    // A missing key gives a null string, and so does a key that exists only as the parent of
    // TypeLib and has no default value of its own.
    EXPECT_TRUE(EmulatedRegistry::value(QStringLiteral("/Classes/CLSID/{ABC}/Missing/Default")).isNull());
    EXPECT_TRUE(EmulatedRegistry::value(QStringLiteral("/Classes/CLSID/{ABC}/Default")).isNull());
}

TEST_F(EmulatedRegistryTest, SubkeysAreSortedWithoutRegardToCase)
{
    // Writing even a null default value is enough to make the key appear. Plain byte order would
    // put "alpha" last, after "Zeta".
    for (const char* key : {"Zeta", "alpha", "Beta"})
        EmulatedRegistry::setValue(QStringLiteral("/Classes/CLSID/") + QLatin1String(key) + QStringLiteral("/Default"),
                                   QString());
    EXPECT_EQ(EmulatedRegistry::subkeys(QStringLiteral("/Classes/CLSID")),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Zeta")}));
    // Removes the key stored as "Beta", leaving two.
    EmulatedRegistry::removeKey(QStringLiteral("/Classes/CLSID/BETA"));
    EXPECT_EQ(EmulatedRegistry::subkeys(QStringLiteral("/Classes/CLSID")).size(), 2);
    EXPECT_TRUE(EmulatedRegistry::subkeys(QStringLiteral("/Classes/Missing")).isEmpty());
}

}  // namespace
}  // namespace didevod::test
