/*
 * Checks the materials section of a workspace: reading and writing its text, validating it,
 * finding its files and exporting it to the engine's input record. Tests build a parameter set
 * from section text through Read or by hand through AddMaterial, run an operation, then compare
 * its return code, the fields left behind and the warnings caught by a CapturingSink. A return of
 * 0 means success. Where table paths depend on the environment, a test sets the variable itself,
 * so the machine's own value does not matter. Sections are written either for saving or as a run
 * copy, and the two treat paths differently.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/data_library_paths.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <sstream>
#include <string>

namespace {

using didevod::test::CapturingSink;
using didevod::test::ScopedEnvironment;

// Appends one material and its elements, given as pairs of atomic number and fraction. Elements
// get isotope index -1, which picks no particular isotope, so atomic number 1 shows as H and not
// D. Fractions are stored as given, without rescaling, which lets a test pass in sums other than
// 1. The record belongs to the set's list, so the returned pointer is valid only while the set
// lives.
MaterialRecord* AddMaterial(WorkspaceRunParams& set, const QString& name, double weight,
                            std::initializer_list<std::pair<int, double>> composition)
{
    MaterialRecord* material = set.materials.materials.AddNewItem();
    material->owner = &set;
    material->name = name;
    material->meanAtomicWeight = weight;
    for (const auto& [atomicNumber, fraction] : composition)
        material->AddElement(atomicNumber, -1)->numberFraction = fraction;
    return material;
}

std::unique_ptr<WorkspaceRunParams> SingleCellSet()
{
    auto set = std::make_unique<WorkspaceRunParams>();
    // The single-cell model makes Validate work on the materials' number fractions. In a set
    // without it, Validate compares the hydro variable names with those of the simulation file, so
    // tests that leave these names blank or equal need this model.
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    return set;
}

// Two materials in format 4: one with a composition of two elements, the other taking its opacity
// from a table and having no elements. Many texts have a second blank after the equals sign, and
// the reader has to strip both. The last "#" closes the whole component, and Read must stop before
// it.
const char* const kFormat4Section =
    "  Number of Materials = 2\n"
    "  RurOrediz directory location        = 1\n"
    "  RurOrediz environment variable Path =  /opt/tables/\n"
    "  User set RurOrediz directory        =  /home/u/tables\n"
    "#\n"
    "  Parameters for Material =  CH foam\n"
    "#\n"
    "   Material type          = 0\n"
    "   Hydrofile variable ID  = rho_ch\n"
    "   Number Fraction        = 0.5\n"
    "   Mean atomic weight     = 6.5\n"
    "   Opacity locator ID     = 0\n"
    "   Opacity filepath       = \n"
    "   Opaque emitter         = 1\n"
    "   Opaque emitter file    = glow.dat\n"
    "#\n"
    "  Number of Atomic Elements = 2\n"
    "#\n"
    "  Parameters for Atomic Element =  Deuterium\n"
    "   Atomic number            = 1\n"
    "   Isotope index            = 0\n"
    "   Number fraction          = 0.5\n"
    "#\n"
    "  Parameters for Atomic Element =  Carbon\n"
    "   Atomic number            = 6\n"
    "   Isotope index            = -1\n"
    "   Number fraction          = 0.5\n"
    "#\n"
    "#\n"
    "  Parameters for Material =  gold\n"
    "#\n"
    "   Material type          = 1\n"
    "   Hydrofile variable ID  = rho_au\n"
    "   Number Fraction        = 0.5\n"
    "   Mean atomic weight     = 196.967\n"
    "   Opacity locator ID     = 0\n"
    "   Opacity filepath       = au.tbl\n"
    "   Opaque emitter         = 0\n"
    "   Opaque emitter file    =  \n"
    "#\n"
    "  Number of Atomic Elements = 0\n"
    "#\n"
    "#\n";

TEST(WorkspaceMaterialTest, ReadsTheCurrentSectionWithStrippedTexts)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    std::istringstream in(kFormat4Section);
    ASSERT_EQ(set->materials.Read(in, 4), 0);
    EXPECT_EQ(ReadLine(in), "#") << "the component's closing line is left to the frame";

    MaterialRunParams& materials = set->materials;
    EXPECT_EQ(materials.opacityDirLocation, 1);
    EXPECT_EQ(materials.storedEnvPath, QStringLiteral("/opt/tables/"));
    EXPECT_EQ(materials.userOpacityDir, QStringLiteral("/home/u/tables"));
    ASSERT_EQ(materials.materials.count(), 2);
    const MaterialRecord* ch = materials.FindMaterial(QStringLiteral("CH foam"));
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->hydroVariable, QStringLiteral("rho_ch"));
    EXPECT_EQ(ch->meanAtomicWeight, 6.5);
    EXPECT_EQ(ch->opaqueEmitter, 1);
    EXPECT_EQ(ch->opaqueEmitterFile, QStringLiteral("glow.dat"));
    EXPECT_TRUE(ch->opacityFile.isEmpty());
    ASSERT_EQ(ch->GetNumElements(), 2);
    // The section gives this element the name Deuterium, atomic number 1 and isotope index 0. The
    // symbol D and the weight 2.0141 do not stand in the text, so Read has to fill them in.
    const AtomicElementRecord* deuterium = ch->FindElement(QStringLiteral("D"));
    ASSERT_NE(deuterium, nullptr);
    EXPECT_EQ(deuterium->isotopeIndex, 0);
    EXPECT_EQ(deuterium->atomicWeight, 2.0141);
    EXPECT_EQ(deuterium->owner, set.get());
    EXPECT_EQ(ch->GetCompositionText(), QStringLiteral("D(0.5); C(0.5)"));

    const MaterialRecord* gold = materials.materials.tail();
    EXPECT_EQ(gold->materialType, MaterialRecord::kOpacityTable);
    EXPECT_EQ(gold->opacityFile, QStringLiteral("au.tbl"));
    EXPECT_TRUE(gold->opaqueEmitterFile.isEmpty()) << "a written default blank reads back empty";
}

TEST(WorkspaceMaterialTest, ReadsOlderSectionsByTheirFormat)
{
    // Format 1: no directory settings, a user path for the table and one
    // retired line after it; formats 1 to 3: no opaque emitter; formats up to
    // 2: no isotope index.
    const std::string format1 =
        "  Number of Materials = 1\n"
        "#\n  Parameters for Material =  Al\n#\n"
        "   Material type          = 1\n"
        "   Hydrofile variable ID  = rho_al\n"
        "   Number Fraction        = 1\n"
        "   Mean atomic weight     = 26.98\n"
        "   Opacity locator ID     = 0\n"
        "   Opacity filepath       = tables/al.tbl\n"
        "   Retired setting        = 7\n"
        "#\n  Number of Atomic Elements = 1\n"
        "#\n  Parameters for Atomic Element =  Aluminum\n"
        "   Atomic number            = 13\n"
        "   Number fraction          = 1\n"
        "#\n";
    const std::string format3 =
        "  Number of Materials = 1\n"
        "  RurOrediz directory location        = 0\n"
        "  RurOrediz environment variable Path = \n"
        "  User set RurOrediz directory        = \n"
        "#\n  Parameters for Material =  Al\n#\n"
        "   Material type          = 1\n"
        "   Hydrofile variable ID  = rho_al\n"
        "   Number Fraction        = 1\n"
        "   Mean atomic weight     = 26.98\n"
        "   Opacity locator ID     = 0\n"
        "   Opacity filepath       = al.tbl\n"
        "#\n  Number of Atomic Elements = 1\n"
        "#\n  Parameters for Atomic Element =  Aluminum\n"
        "   Atomic number            = 13\n"
        "   Isotope index            = -1\n"
        "   Number fraction          = 1\n"
        "#\n";
    struct Case {
        int formatId;
        std::string section;
        int locator;
        QString opacityFile;
    };
    // Both sections say "Opacity locator ID = 0", yet format 1 must come out as 1, the user path,
    // because its text is a path and the format has no directory setting to join it to. Format 3
    // keeps the 0 and its bare file name.
    const Case cases[] = {{1, format1, 1, QStringLiteral("tables/al.tbl")},
                          {3, format3, 0, QStringLiteral("al.tbl")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatId);
        auto set = std::make_unique<WorkspaceRunParams>();
        // The added line is the component's closing mark. Finding it next proves that Read
        // consumed exactly the lines its format has, the retired one included.
        std::istringstream in(c.section + "#\n");
        ASSERT_EQ(set->materials.Read(in, c.formatId), 0);
        EXPECT_EQ(ReadLine(in), "#");
        const MaterialRecord* al = set->materials.materials.head();
        EXPECT_EQ(al->opacityLocator, c.locator);
        EXPECT_EQ(al->opacityFile, c.opacityFile);
        EXPECT_EQ(al->hydroVariable, QStringLiteral("rho_al"));
        EXPECT_EQ(al->opaqueEmitter, 0);
        EXPECT_TRUE(al->opaqueEmitterFile.isEmpty()) << "left at its default";
        EXPECT_EQ(al->elements.head()->isotopeIndex, -1);
        EXPECT_EQ(al->elements.head()->symbol, QStringLiteral("Al"));
    }
}

TEST(WorkspaceMaterialTest, DamagedSectionsAreReadErrors)
{
    // A valid beginning that stops just before the element count, so that a case built on it goes
    // wrong only in the count or in an element.
    const std::string head =
        "  Number of Materials = 1\n"
        "  RurOrediz directory location        = 0\n"
        "  RurOrediz environment variable Path = \n"
        "  User set RurOrediz directory        = \n"
        "#\n  Parameters for Material =  X\n#\n"
        "   Material type          = 0\n"
        "   Hydrofile variable ID  = v\n"
        "   Number Fraction        = 1\n"
        "   Mean atomic weight     = 12\n"
        "   Opacity locator ID     = 0\n"
        "   Opacity filepath       = \n"
        "   Opaque emitter         = 0\n"
        "   Opaque emitter file    = \n"
        "#\n";
    // Builds one element block and the closing marks after it. The numbers are passed as text and
    // go into the section unchecked, so a case can use values outside the accepted range.
    auto element = [](const char* z, const char* isotope) {
        return std::string("#\n  Parameters for Atomic Element =  E\n   Atomic number            = ") +
               z + "\n   Isotope index            = " + isotope +
               "\n   Number fraction          = 1\n#\n#\n";
    };
    // Counts must not be negative, and the text has to hold as many materials and elements as it
    // announces. Atomic numbers stop at 103. An isotope index must be -1 or name an isotope the
    // element has: 0 and 1 for hydrogen, none for carbon.
    const std::string cases[] = {
        "  Number of Materials = -1\n#\n",
        head + "  Number of Atomic Elements = -2\n#\n#\n",
        head + "  Number of Atomic Elements = 2\n" + element("6", "-1"),  // ends inside the list
        head + "  Number of Atomic Elements = 1\n" + element("104", "-1"),
        head + "  Number of Atomic Elements = 1\n" + element("-1", "-1"),
        head + "  Number of Atomic Elements = 1\n" + element("1", "2"),   // hydrogen has D and T
        head + "  Number of Atomic Elements = 1\n" + element("6", "0"),   // carbon has no isotopes
        head + "  Number of Atomic Elements = 1\n" + element("2", "-2"),
        "  Number of Materials = 3\n  RurOrediz directory location        = 0\n",
    };
    for (const std::string& section : cases) {
        SCOPED_TRACE(section);
        auto set = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(section);
        EXPECT_EQ(set->materials.Read(in, 4), 1);
    }
    // The last isotope slots that exist read fine.
    for (const auto& [z, isotope] : {std::pair{"1", "1"}, std::pair{"2", "0"}, std::pair{"103", "-1"}}) {
        // Together with the refused index 2 for hydrogen and the refused atomic number 104, these
        // values pin the limits from both sides, so a check that is off by one fails here.
        auto set = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(head + "  Number of Atomic Elements = 1\n" + element(z, isotope));
        EXPECT_EQ(set->materials.Read(in, 4), 0) << z << '/' << isotope;
    }
}

TEST(WorkspaceMaterialTest, SingleCellFractionsAreRescaledOrRefused)
{
    struct Case {
        std::vector<double> fractions;
        int result;
        std::vector<double> after;
        QString warning;
    };
    // Fractions are divided by their sum: 1 and 3 become 1/4 and 3/4. Each one is checked on its
    // own as well, so 2, -1, 1 is refused although its sum is positive, and a refused list keeps
    // its values. One material alone is exempt, and its 0 becomes 1.
    const Case cases[] = {
        {{1.0, 3.0}, 0, {0.25, 0.75}, {}},
        {{1.0, 0.0}, 1, {1.0, 0.0}, QStringLiteral("One or more material fractions are zero")},
        {{2.0, -1.0, 1.0}, 1, {2.0, -1.0, 1.0}, QStringLiteral("One or more material fractions are zero")},
        {{0.0}, 0, {1.0}, {}},  // a single material is the whole cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fractions.size());
        CapturingSink sink;
        auto set = SingleCellSet();
        for (double fraction : c.fractions)
            AddMaterial(*set, QStringLiteral("C"), 12.0, {{6, 1.0}})->numberFraction = fraction;
        EXPECT_EQ(set->materials.Validate(), c.result);
        std::vector<double> after;
        for (const MaterialRecord* m = set->materials.materials.head(); m != nullptr; m = m->next)
            after.push_back(m->numberFraction);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST(WorkspaceMaterialTest, SimulationFileVariablesMustBeDistinctAndAllUsed)
{
    struct Case {
        std::vector<const char*> materialVariables;
        std::vector<const char*> fractionVariables;
        QString warning;
    };
    // These sets are not single-cell, so the variable names count. The first case repeats a name
    // among the materials, the second leaves rho_x of the simulation file without a material, and
    // the third shows that the two lists may be in different order.
    const Case cases[] = {
        {{"rho_al", "rho_al"}, {"rho_al"}, QStringLiteral("The variable name rho_al has been used twice.")},
        {{"rho_al", "rho_c"}, {"rho_al", "rho_x", "rho_c"}, QStringLiteral("No material is assigned to rho_x")},
        {{"rho_al", "rho_c"}, {"rho_c", "rho_al"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        for (const char* variable : c.materialVariables)
            AddMaterial(*set, QStringLiteral("m"), 12.0, {{6, 1.0}})->hydroVariable = QString::fromLatin1(variable);
        for (const char* variable : c.fractionVariables)
            set->hydrocodeVars.materialFracVariables << QString::fromLatin1(variable);
        EXPECT_EQ(set->materials.Validate(), c.warning.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST(WorkspaceMaterialTest, CompositionChecksAndRescalesElementFractions)
{
    CapturingSink sink;
    auto set = SingleCellSet();
    // The weight of 0.4 is what draws the warning; the element fraction of 0.3 does not. Once the
    // weight is valid, the same material passes and its only element is rescaled from 0.3 to 1.
    MaterialRecord* material = AddMaterial(*set, QStringLiteral("C"), 0.4, {{6, 0.3}});
    EXPECT_EQ(set->materials.Validate(), 1);
    ASSERT_EQ(sink.warnings.size(), 1);
    EXPECT_EQ(sink.warnings[0],
              QStringLiteral("Mean atomic weight is not valid for material <C>.\n\n"
                             "       Atomic weight = 0.4\n\n"
                             "Enter a valid value for the mean atomic weight in the Materials setup "
                             "widget.   /n"));
    material->meanAtomicWeight = 12.0;
    EXPECT_EQ(set->materials.Validate(), 0);
    EXPECT_EQ(material->elements.head()->numberFraction, 1.0);

    // Carbon starts from the 1.0 left by the Validate above, not from 0.3, so the sum is 1.9 and
    // the results are about 0.526 and 0.474. The steps of this test build on each other and cannot
    // be reordered.
    material->AddElement(1, -1)->numberFraction = 0.9;  // C 1.0, H 0.9 -> by their sum
    EXPECT_EQ(set->materials.Validate(), 0);
    EXPECT_DOUBLE_EQ(material->elements.head()->numberFraction, 1.0 / 1.9);
    EXPECT_DOUBLE_EQ(material->elements.tail()->numberFraction, 0.9 / 1.9);

    // A zero fraction is refused without rescaling the others, so carbon must still hold the 0.526
    // from the step above. The sink still has the first warning and is cleared, so that the list
    // below holds only the new one.
    material->elements.tail()->numberFraction = 0.0;
    sink.warnings.clear();
    EXPECT_EQ(set->materials.Validate(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("One or more DCA element fractions are zero")});
    EXPECT_DOUBLE_EQ(material->elements.head()->numberFraction, 1.0 / 1.9) << "nothing changed";
}

TEST(WorkspaceMaterialTest, MaterialsWithoutTablesOrCompositionsFail)
{
    struct Case {
        int materialType;
        bool withElement;
        QString warning;
    };
    // Both materials have an empty composition. The table material fails for want of a file name,
    // the DCA material for want of elements.
    const Case cases[] = {
        {MaterialRecord::kOpacityTable, false, QStringLiteral("Opacity file name for Au is blank")},
        {MaterialRecord::kDca, false,
         QStringLiteral("For DCA materials, the atomic composition must be set up.\n\n"
                        "Either uncheck the DCA button for material <Au>, or set up the "
                        "composition for the material.\n")},
    };
    for (const Case& c : cases) {
        CapturingSink sink;
        auto set = SingleCellSet();
        AddMaterial(*set, QStringLiteral("Au"), 196.967, {})->materialType = c.materialType;
        EXPECT_EQ(set->materials.Validate(), 1);
        EXPECT_EQ(sink.warnings, QStringList{c.warning});
    }
    CapturingSink sink;
    auto set = SingleCellSet();
    EXPECT_EQ(set->materials.Validate(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("No materials entered")});
}

TEST(WorkspaceMaterialTest, WhatTheRecordCannotHoldIsRefusedByValidateAndExport)
{
    struct Case {
        int materials;
        int elements;
        int nameLength;
        int variableLength;
        QString warning;
    };
    // Each of the first four cases goes one past a single limit: 20 materials, 30 elements, 99
    // characters of name and 32 of hydro variable. The last case sits on all four limits at once
    // and must pass both validation and export.
    const Case cases[] = {
        {21, 1, 2, 2, QStringLiteral("Number of materials exceeds the max. allowed (20).")},
        {1, 31, 2, 2,
         QStringLiteral("Number of atomic elements of material <mm> exceeds the max. allowed (30).")},
        {1, 1, 100, 2, QStringLiteral("is longer than the 99 characters allowed.")},
        {1, 1, 2, 33, QStringLiteral("is longer than the 32 characters allowed.")},
        {20, 30, 99, 32, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        auto set = SingleCellSet();
        for (int i = 0; i < c.materials; ++i) {
            // All materials of a case share one name and one hydro variable. That can pass because
            // the set is single-cell, where equal variable names are not refused.
            MaterialRecord* material = AddMaterial(*set, QString(c.nameLength, QLatin1Char('m')), 12.0, {});
            material->hydroVariable = QString(c.variableLength, QLatin1Char('v'));
            for (int j = 0; j < c.elements; ++j)
                material->AddElement(j + 1, -1);
        }
        // Pass 0 validates and pass 1 exports. Each has its own sink and must give the warning
        // itself, so export may not rely on Validate having refused the set before.
        for (int pass = 0; pass < 2; ++pass) {
            CapturingSink sink;
            auto record = std::make_unique<EngineInputRecord>();
            const int result = pass == 0 ? set->materials.Validate() : set->materials.LoadRunParamsToStruct(*record);
            if (c.warning.isEmpty()) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join('|').toStdString();
                continue;
            }
            EXPECT_NE(result, 0);
            ASSERT_EQ(sink.warnings.size(), 1);
            EXPECT_TRUE(sink.warnings[0].endsWith(c.warning)) << sink.warnings[0].toStdString();
        }
    }
}

TEST(WorkspaceMaterialTest, CompositionTextShowsSymbolsAndFractions)
{
    struct Case {
        std::vector<std::pair<int, double>> composition;
        QString text;
    };
    // Larger fractions are rounded, 2/3 to 0.6667, while those from 0.01 down are written with an
    // exponent and three decimals. Exactly 0.01 falls on the exponent side; 0.0100001 is just
    // above it and shows as plain 0.01. Entries are joined by a semicolon and a blank, and a
    // material without elements gives an empty text.
    const Case cases[] = {
        {{{1, 0.5}, {6, 0.5}}, QStringLiteral("H(0.5); C(0.5)")},
        {{{6, 0.001}}, QStringLiteral("C(1.000E-03)")},
        {{{6, 0.01}}, QStringLiteral("C(1.000E-02)")},
        {{{6, 0.0100001}, {79, 2.0 / 3.0}}, QStringLiteral("C(0.01); Au(0.6667)")},
        {{}, QString()},
    };
    for (const Case& c : cases) {
        MaterialRecord material;
        for (const auto& [z, fraction] : c.composition)
            material.AddElement(z, -1)->numberFraction = fraction;
        EXPECT_EQ(material.GetCompositionText(), c.text);
    }
}

TEST(WorkspaceMaterialTest, OpacityEnvironmentPathEndsInASlash)
{
    struct Case {
        QByteArray value;
        QString path;
    };
    // A slash is added only where the value does not already end in a slash or backslash, so
    // nothing is doubled. An empty value gives an empty path and not a lone "/", which would point
    // at the root directory.
    const Case cases[] = {
        {"C:/tables", QStringLiteral("C:/tables/")},
        {"C:/tables/", QStringLiteral("C:/tables/")},
        {"C:\\tables\\", QStringLiteral("C:\\tables\\")},
        {"", QString()},
        {QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment("VUV_KOLMENDATA_DIR", c.value);
        EXPECT_EQ(GetOpacityTableEnvPath(), c.path) << c.value.constData();
    }
}

TEST(WorkspaceMaterialTest, OpacityDirectoryFollowsTheChosenLocation)
{
    // The leading blank here and the trailing one in the user directory must be gone when the
    // directory is asked for. The three sources hold different paths, so the result shows which
    // one was used.
    ScopedEnvironment environment("VUV_KOLMENDATA_DIR", " /env/tables");
    auto set = std::make_unique<WorkspaceRunParams>();
    MaterialRunParams& materials = set->materials;
    materials.storedEnvPath = QStringLiteral("/recorded/tables/");
    materials.userOpacityDir = QStringLiteral("/mine/tables ");
    struct Case {
        int location;
        int mode;
        QString directory;
    };
    // Location 0 uses the environment: mode 0 asks for the variable as it is set now, mode 1 for
    // the path recorded in the workspace. Locations 1 and 2 both give the user's directory, which
    // gets no closing slash.
    const Case cases[] = {{0, 0, QStringLiteral("/env/tables/")},
                          {0, 1, QStringLiteral("/recorded/tables/")},
                          {1, 0, QStringLiteral("/mine/tables")},
                          {2, 1, QStringLiteral("/mine/tables")}};
    for (const Case& c : cases) {
        materials.opacityDirLocation = c.location;
        EXPECT_EQ(materials.GetOpacityDirectory(c.mode), c.directory) << c.location << '/' << c.mode;
    }
    // The setters tell whether anything changed, so that preferences are
    // applied only when they differ.
    EXPECT_FALSE(materials.SetOpacityDirLocation(2));
    EXPECT_TRUE(materials.SetOpacityDirLocation(0));
    EXPECT_FALSE(materials.SetUserOpacityDir(QStringLiteral("/mine/tables ")));
    EXPECT_TRUE(materials.SetUserOpacityDir(QStringLiteral("/other")));
    EXPECT_EQ(materials.userOpacityDir, QStringLiteral("/other"));
}

TEST(WorkspaceMaterialTest, ExportWritesMaterialsAndTheirElementsInEngineOrder)
{
    CapturingSink sink;
    didevod::test::TempDir tables;
    // The directory exists but holds no au.tbl, and the export below still succeeds without a
    // warning. Looking for the files is the work of CheckFiles.
    ScopedEnvironment environment("VUV_KOLMENDATA_DIR", QFile::encodeName(QString::fromStdString(tables.path().string())));
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(QStringLiteral("/ws"));
    // The three materials cover a DCA composition without a table, a table in the opacity
    // directory that also has elements, and a table at a user path. Their order in the list gives
    // their index in the record, 0 to 2.
    MaterialRecord* ch = AddMaterial(*set, QStringLiteral("CH"), 6.5, {{6, 0.5}, {1, 0.5}});
    ch->hydroVariable = QStringLiteral("rho_ch");
    ch->numberFraction = 0.25;
    MaterialRecord* gold = AddMaterial(*set, QStringLiteral("gold"), 196.967, {{79, 1.0}});
    gold->materialType = MaterialRecord::kOpacityTable;
    gold->opacityFile = QStringLiteral("au.tbl");
    gold->opaqueEmitter = 1;
    gold->opaqueEmitterFile = QStringLiteral("data/gold_glow.dat");
    MaterialRecord* al = AddMaterial(*set, QStringLiteral("Al"), 26.98, {});
    al->materialType = MaterialRecord::kOpacityTable;
    al->opacityLocator = MaterialRecord::kUserPath;
    al->opacityFile = QStringLiteral("../tables/al.tbl");
    al->opaqueEmitter = 1;
    al->opaqueEmitterFile = QStringLiteral("/data/glow.dat");

    auto record = std::make_unique<EngineInputRecord>();
    ASSERT_EQ(set->materials.LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(record->run_counts.num_materials, 3);
    EXPECT_STREQ(record->material.material_name[1], "gold");
    EXPECT_STREQ(record->simulation_file.material_var_name[0], "rho_ch");
    EXPECT_EQ(record->simulation_file.material_number_fraction[0], 0.25);
    EXPECT_EQ(record->material.mean_atomic_weight[2], 26.98);
    EXPECT_EQ((std::vector<int>{record->material.material_uses_opacity_table[0],
                                record->material.material_uses_opacity_table[1],
                                record->material.material_uses_opacity_table[2]}),
              (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(record->material.num_material_elements[0], 2);
    // The count covers DCA elements only, so gold has 0 here although its one element is written
    // below. Code that uses the record cannot tell from this count whether element data is
    // present.
    EXPECT_EQ(record->material.num_material_elements[1], 0) << "a table material has no DCA composition";
    // [element][material]: element 2 of material 1 is hydrogen.
    EXPECT_EQ(record->material.element_atomic_number[1][0], 1);
    EXPECT_EQ(record->material.element_number_fraction[1][0], 0.5);
    EXPECT_EQ(record->material.element_atomic_number[0][1], 79) << "written for table materials too";
    EXPECT_EQ(record->material.element_isotope_index[0][1], -1);
    EXPECT_EQ(QString::fromLocal8Bit(record->opacity_file.opacity_file[1]),
              QDir(QString::fromStdString(tables.path().string())).filePath(QStringLiteral("au.tbl")));
    // A user path is resolved against the workspace directory and then simplified: /ws with
    // ../tables/al.tbl becomes /tables/al.tbl.
    EXPECT_STREQ(record->opacity_file.opacity_file[2], "/tables/al.tbl");
    EXPECT_STREQ(record->opacity_file.opacity_file[0], "") << "a DCA material names no table";
    EXPECT_EQ(record->material.opaque_emitter[2], 1);
    EXPECT_STREQ(record->material.opaque_emitter_file[2], "/data/glow.dat");
    EXPECT_STREQ(record->material.opaque_emitter_file[1], "/ws/data/gold_glow.dat") << "relative to the workspace";
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST(WorkspaceMaterialTest, MissingOpacityTableIsReportedAndMayBeReplaced)
{
    didevod::test::TempDir tables;
    const QString dir = QString::fromStdString(tables.path().string());
    // Creates an empty file, which the temporary QFile closes at the end of the statement. Its
    // presence is enough for the check; the content plays no part.
    QFile(dir + QStringLiteral("/present.tbl")).open(QIODevice::WriteOnly);
    ScopedEnvironment environment("VUV_KOLMENDATA_DIR", QFile::encodeName(dir));
    auto set = std::make_unique<WorkspaceRunParams>();
    MaterialRecord* material = AddMaterial(*set, QStringLiteral("Au"), 196.967, {});
    material->materialType = MaterialRecord::kOpacityTable;
    material->opacityFile = QStringLiteral("present.tbl");
    {
        CapturingSink sink;
        EXPECT_EQ(set->materials.CheckFiles(0), 0);
        EXPECT_TRUE(sink.warnings.isEmpty());
    }
    material->opacityFile = QStringLiteral("missing.tbl");
    {
        // Mode 0 only reports: the return is 1 and the record keeps its file name and locator.
        CapturingSink sink;
        EXPECT_EQ(set->materials.CheckFiles(0), 1);
        EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("The file ") + dir +
                                             QStringLiteral("/missing.tbl cannot be accessed.")});
        EXPECT_EQ(material->opacityFile, QStringLiteral("missing.tbl"));
        EXPECT_EQ(material->opacityLocator, MaterialRecord::kInOpacityDirectory);
    }
    {
        CapturingSink sink;
        // Mode 1 lets the user pick another file, and the sink gives the answer. It is accepted
        // although the test creates no such file. The locator must switch to the user path, since
        // a full path is no longer a name inside the opacity directory.
        sink.browseAnswer = QStringLiteral("/elsewhere/au.tbl");
        EXPECT_EQ(set->materials.CheckFiles(1), 0);
        EXPECT_EQ(material->opacityFile, QStringLiteral("/elsewhere/au.tbl"));
        EXPECT_EQ(material->opacityLocator, MaterialRecord::kUserPath);
    }
}

TEST(WorkspaceMaterialTest, MissingOpaqueEmitterFileIsReportedAndMayBeReplaced)
{
    didevod::test::TempDir workspaceDir;
    const QString dir = QString::fromStdString(workspaceDir.path().string());
    QFile(dir + QStringLiteral("/glow.dat")).open(QIODevice::WriteOnly);
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(dir);
    MaterialRecord* material = AddMaterial(*set, QStringLiteral("C"), 12.0, {{6, 1.0}});
    material->opaqueEmitter = 1;
    material->opaqueEmitterFile = QStringLiteral("glow.dat");  // beside the workspace
    {
        CapturingSink sink;
        EXPECT_EQ(set->materials.CheckFiles(0), 0);
        EXPECT_TRUE(sink.warnings.isEmpty());
    }
    material->opaqueEmitterFile = QStringLiteral("dark.dat");
    {
        CapturingSink sink;
        EXPECT_EQ(set->materials.CheckFiles(0), 1);
        EXPECT_EQ(sink.warnings.size(), 1);
        EXPECT_EQ(material->opaqueEmitterFile, QStringLiteral("dark.dat"));
        // The same sink now supplies an answer for mode 1. The chosen path is stored in full and
        // not shortened to one relative to the workspace, although the file lies right in that
        // directory.
        sink.browseAnswer = dir + QStringLiteral("/glow.dat");
        EXPECT_EQ(set->materials.CheckFiles(1), 0);
        EXPECT_EQ(material->opaqueEmitterFile, dir + QStringLiteral("/glow.dat"));
    }
    material->opaqueEmitter = 0;
    material->opaqueEmitterFile = QStringLiteral("dark.dat");
    CapturingSink sink;
    EXPECT_EQ(set->materials.CheckFiles(0), 0) << "only an opaque emitter needs its file";
}

TEST(WorkspaceMaterialTest, CopiedMaterialsHoldTheirOwnElements)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    MaterialRecord* source = AddMaterial(*set, QStringLiteral("CH"), 6.5, {{6, 0.5}, {1, 0.5}});
    source->opacityFile = QStringLiteral("ch.tbl");
    MaterialRecord copy;
    // Assignment must give the copy element records of its own. If the two lists shared them, a
    // change to the copy would show in the source, and both owning lists would delete the same
    // items.
    copy = *source;
    EXPECT_EQ(copy.owner, set.get());
    EXPECT_EQ(copy.opacityFile, QStringLiteral("ch.tbl"));
    EXPECT_EQ(copy.GetCompositionText(), QStringLiteral("C(0.5); H(0.5)"));
    copy.elements.head()->numberFraction = 0.9;
    EXPECT_EQ(source->elements.head()->numberFraction, 0.5);

    MaterialRecord other;
    // SetElements replaces the list and does not add to it, so the gold put in first has to be
    // gone afterwards.
    other.AddElement(79, -1);
    other.SetElements(source->elements);
    EXPECT_EQ(other.GetCompositionText(), QStringLiteral("C(0.5); H(0.5)"));
    EXPECT_EQ(other.FindElement(QStringLiteral("Au")), nullptr);
    // When source and target are one list, clearing the target before copying would lose the
    // elements, so this call must leave them in place.
    other.SetElements(other.elements);
    EXPECT_EQ(other.GetNumElements(), 2) << "setting a list to itself keeps it";
}

// As the atomic data's: the saved section keeps the table path it was read
// with; the run copy records this environment's.
TEST(WorkspaceMaterialTest, SectionRoundTripIsByteIdenticalAndKeepsDirectoriesClean)
{
    // This path differs from the /opt/tables/ in the section, so a saved section that picked up
    // the environment would be noticed.
    ScopedEnvironment environment("VUV_KOLMENDATA_DIR", "/this/machine/tables");
    auto set = std::make_unique<WorkspaceRunParams>();
    std::istringstream first(kFormat4Section);
    ASSERT_EQ(set->materials.Read(first, 4), 0);
    std::ostringstream written;
    set->materials.Write(written, 4, false);

    // The baseline is the first written text and not the input, because the input has a second
    // blank before some values where the writer puts one. Each cycle must then reproduce it byte
    // for byte; a blank gained on every save, for example, would show up here.
    std::string text = written.str();
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto again = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(text);
        ASSERT_EQ(again->materials.Read(in, 4), 0);
        EXPECT_EQ(again->materials.userOpacityDir, QStringLiteral("/home/u/tables"));
        EXPECT_EQ(again->materials.storedEnvPath, QStringLiteral("/opt/tables/"));
        std::ostringstream out;
        again->materials.Write(out, 4, false);
        EXPECT_EQ(out.str(), text);
        text = out.str();
    }
    EXPECT_NE(text.find("  RurOrediz environment variable Path = /opt/tables/\n"), std::string::npos);
    EXPECT_NE(text.find("  User set RurOrediz directory        = /home/u/tables\n"), std::string::npos);
    EXPECT_NE(text.find("  Parameters for Atomic Element =  Deuterium\n"), std::string::npos);
    std::ostringstream copy;
    set->materials.Write(copy, 4, true);
    EXPECT_NE(copy.str().find("  RurOrediz environment variable Path = /this/machine/tables/\n"), std::string::npos);

    auto fresh = std::make_unique<WorkspaceRunParams>();
    *fresh = *set;
    std::ostringstream copied;
    fresh->materials.Write(copied, 4, false);
    EXPECT_EQ(copied.str(), text) << "a copied set keeps the path read";
    // The environment variable is still set at this point, so the empty path below shows that the
    // defaults neither keep the old path nor fetch the current one.
    fresh->SetDefaults();
    std::ostringstream blank;
    fresh->materials.Write(blank, 4, false);
    EXPECT_NE(blank.str().find("  RurOrediz environment variable Path = \n"), std::string::npos)
        << "a new workspace records no environment";
}

TEST(WorkspaceMaterialTest, RunCopyWritesUserTableAndEmitterPathsAbsolute)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(QStringLiteral("/ws/project"));
    MaterialRecord* material = AddMaterial(*set, QStringLiteral("Al"), 26.98, {});
    material->materialType = MaterialRecord::kOpacityTable;
    material->opacityLocator = MaterialRecord::kUserPath;
    material->opacityFile = QStringLiteral("tables/al.tbl");
    material->opaqueEmitter = 1;
    material->opaqueEmitterFile = QStringLiteral("data/glow.dat");
    std::ostringstream copy;
    // For the run copy, relative paths are joined to the workspace directory, so tables/al.tbl is
    // written as /ws/project/tables/al.tbl.
    set->materials.Write(copy, 4, true);
    EXPECT_NE(copy.str().find("   Opacity filepath       = /ws/project/tables/al.tbl\n"), std::string::npos);
    EXPECT_NE(copy.str().find("   Opaque emitter file    = /ws/project/data/glow.dat\n"), std::string::npos);
    // Only the written text becomes absolute, not the record. The saved section comes after the
    // run copy, so if Write had changed the record, the full paths would turn up in it.
    EXPECT_EQ(material->opacityFile, QStringLiteral("tables/al.tbl"));
    std::ostringstream saved;
    set->materials.Write(saved, 4, false);
    EXPECT_NE(saved.str().find("   Opacity filepath       = tables/al.tbl\n"), std::string::npos);
    EXPECT_NE(saved.str().find("   Opaque emitter file    = data/glow.dat\n"), std::string::npos);
}

}  // namespace
