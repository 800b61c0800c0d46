/*
 * Exercises the atomic data part of a WorkspaceRunParams: rebuilding its element list from the
 * materials, finding model files in a library folder, validating, checking files, exporting to an
 * EngineInputRecord, and reading and writing its text section. A test fills a set through records
 * or from section text, calls one of these steps, and compares the result, the stored fields and
 * the warnings caught by a CapturingSink. The library folder comes from an environment variable
 * unless the set selects the user's own directory, so tests that look up library models fix one or
 * the other first. Relative custom paths are resolved against the workspace directory in the run
 * copy.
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

// The two test libraries differ in layout. By kind, a file lies under /atm/<model>/, as in
// /atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm; by element, it lies under the element's
// folder, as in /Z06_C/atm/Z06_C_emis_kshell_spectra.atm. The macro must expand to a string
// literal, because it is joined to the text after it at compile time.
const QString kByKind = QStringLiteral(DIDEVOD_TEST_DATA_DIR "/workspace/atomic_library_by_kind");
const QString kByElement = QStringLiteral(DIDEVOD_TEST_DATA_DIR "/workspace/atomic_library_by_element");

// Appends to the set's own list and hands back that item, so later changes through the pointer are
// changes to the set. An isotopeIndex of -1 means the plain element; for hydrogen, 0 gives
// deuterium and 1 gives tritium.
AtomicElementRecord* AddElement(WorkspaceRunParams& set, int atomicNumber, int isotopeIndex = -1)
{
    AtomicElementRecord* element = set.atomicData.elements.AddNewItem();
    // Calls made on the element alone, such as FindAtomicModelFile, still have to follow the
    // directory choice stored in the set, and this link is what ties the two together.
    element->owner = &set;
    element->SetElement(atomicNumber, isotopeIndex);
    return element;
}

// The material is linked to its set in the same way; its elements are then added through the
// material, not through atomicData.
MaterialRecord* AddMaterial(WorkspaceRunParams& set)
{
    MaterialRecord* material = set.materials.materials.AddNewItem();
    material->owner = &set;
    return material;
}

// The rebuild goes through the materials in order and keys elements by atomic number and isotope
// index together. The first material that holds an element supplies its model settings, so foam's
// model 5 for carbon is dropped in favour of plastic's 2.
TEST(WorkspaceAtomicDataTest, ElementsComeFromTheMaterialsFirstHolderDeciding)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    MaterialRecord* plastic = AddMaterial(*set);
    AtomicElementRecord* carbon = plastic->AddElement(6, -1);
    carbon->defaultModelID = 2;
    carbon->atmSpecifier = 1;
    carbon->customModelFile = QStringLiteral("c.atm");
    MaterialRecord* foam = AddMaterial(*set);
    foam->AddElement(6, -1)->defaultModelID = 5;
    MaterialRecord* fuel = AddMaterial(*set);
    fuel->materialType = MaterialRecord::kOpacityTable;  // counts too
    fuel->AddElement(1, 0);
    AddElement(*set, 79);  // replaced by the rebuild

    set->atomicData.UpdateElementsFromMaterials();
    // Carbon in two materials and deuterium in one make 2 elements; the gold added by hand is held
    // by no material and disappears. The assertion must stop the test on a mismatch, since head
    // and next are dereferenced below.
    ASSERT_EQ(set->atomicData.elements.count(), 2);
    const AtomicElementRecord* first = set->atomicData.elements.head();
    EXPECT_EQ(first->atomicNumber, 6);
    EXPECT_EQ(first->isotopeIndex, -1);
    EXPECT_EQ(first->defaultModelID, 2);
    EXPECT_EQ(first->atmSpecifier, 1);
    EXPECT_EQ(first->customModelFile, QStringLiteral("c.atm"));
    EXPECT_TRUE(first->name.isEmpty());
    EXPECT_EQ(first->owner, set.get());
    const AtomicElementRecord* second = first->next;
    EXPECT_EQ(second->atomicNumber, 1);
    EXPECT_EQ(second->isotopeIndex, 0);
    EXPECT_EQ(second->symbol, QStringLiteral("D"));
    EXPECT_EQ(second->atomicWeight, 2.0141);
    // The lookup returns the list item itself, not a copy, and matches the isotope exactly: asking
    // for plain hydrogen (1, -1) does not find deuterium (1, 0).
    EXPECT_EQ(set->atomicData.FindElement(1, 0), second);
    EXPECT_EQ(set->atomicData.FindElement(1, -1), nullptr);
}

// The same lookup has to recognise the layout of the library it is pointed at, because no setting
// says which of the two is in use.
TEST(WorkspaceAtomicDataTest, DefaultModelsResolveInBothLibraryLayouts)
{
    struct Case {
        QString library;
        int atomicNumber;
        int isotopeIndex;
        int modelId;
        QString expected;  // relative to the library; "" for none
    };
    // Model 4 resolves in both layouts, and deuterium uses the file of hydrogen, Z01_H. For model
    // 7 the layouts differ: by kind there is no path at all, while by element the model part of
    // the name is just left blank, giving Z06_C_.atm. The last row adds a trailing slash to the
    // library path.
    const Case cases[] = {
        {kByKind, 6, -1, 4, QStringLiteral("/atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm")},
        {kByKind, 13, -1, 4, QStringLiteral("/atm/emis_kshell_spectra/Z13_Al_emis_kshell_spectra.atm")},
        {kByKind, 1, 0, 4, QStringLiteral("/atm/emis_kshell_spectra/Z01_H_emis_kshell_spectra.atm")},
        {kByKind, 6, -1, 7, QString()},
        {kByElement, 6, -1, 4, QStringLiteral("/Z06_C/atm/Z06_C_emis_kshell_spectra.atm")},
        {kByElement, 6, -1, 7, QStringLiteral("/Z06_C/atm/Z06_C_.atm")},
        {kByElement + QLatin1Char('/'), 6, -1, 1, QStringLiteral("/Z06_C/atm/Z06_C_backlit_image.atm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Must be set before the lookup below, which takes the library folder from this variable.
        // encodeName turns the path into the bytes the platform uses for file names.
        ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", QFile::encodeName(c.library));
        // Created anew for each case, so a warning from one row cannot be counted against the
        // next.
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        AtomicElementRecord* element = AddElement(*set, c.atomicNumber, c.isotopeIndex);
        element->defaultModelID = c.modelId;
        const QString found = element->FindAtomicModelFile(0);
        // cleanPath removes the trailing slash of the last row, so the expected path has a single
        // separator between library and file.
        if (c.expected.isEmpty())
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        else
            EXPECT_EQ(found, QDir::cleanPath(c.library) + c.expected);
        // The lookup itself stays silent even when it finds nothing; telling the user is left to
        // CheckFiles.
        EXPECT_TRUE(sink.warnings.isEmpty());
    }
}

// A result that is not empty does not prove that a file exists. With a folder missing, the
// by-element layout yields a marker text and the by-kind layout yields the path of the folder
// alone, so callers must still test the file.
TEST(WorkspaceAtomicDataTest, MissingLibraryFoldersNameNoFileAndFailTheCheck)
{
    ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", QFile::encodeName(kByElement));
    CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    AtomicElementRecord* iron = AddElement(*set, 26);
    EXPECT_EQ(iron->FindAtomicModelFile(0), QStringLiteral("Z26_Fe/atm not accessed"));
    // The marker text goes into the warning where a path would stand, which tells the user which
    // element folder could not be reached.
    EXPECT_EQ(set->atomicData.CheckFiles(0), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("The file Z26_Fe/atm not accessed cannot be accessed.")});

    // Overrides the first setting for the rest of the test while that object is still alive; the
    // two are destroyed in reverse order, this one first.
    ScopedEnvironment byKind("VUV_ZOZEVUDATA_DIR", QFile::encodeName(kByKind));
    iron->defaultModelID = 3;  // no emis_image folder in this library
    EXPECT_EQ(iron->FindAtomicModelFile(0), kByKind + QStringLiteral("/atm/emis_image"));
}

// Callers can append to the returned path directly, because it ends in a separator whenever there
// is a path.
TEST(WorkspaceAtomicDataTest, LibraryEnvironmentPathEndsInASlash)
{
    struct Case {
        QByteArray value;
        QString path;
    };
    // A slash is added when the value lacks one: /opt/lib becomes /opt/lib/. A value that already
    // ends in a slash or a backslash is kept as it is, and a blank or null value gives no path,
    // not a lone slash.
    const Case cases[] = {{"/opt/lib", QStringLiteral("/opt/lib/")},
                          {"/opt/lib/", QStringLiteral("/opt/lib/")},
                          {"C:\\lib\\", QStringLiteral("C:\\lib\\")},
                          {"", QString()},
                          {QByteArray(), QString()}};
    for (const Case& c : cases) {
        ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", c.value);
        EXPECT_EQ(GetAtomicDataEnvPath(), c.path) << c.value.constData();
    }
    EXPECT_EQ(GetDefaultModelName(6), QStringLiteral("low_temperature"));
    // An id without a model gives a null string, which is stricter than empty.
    EXPECT_TRUE(GetDefaultModelName(0).isNull());
    // The number is padded to at least two digits, as in Z06 and Z01, but is not cut, so element
    // 103 keeps three.
    EXPECT_EQ(ElementFolderName(103, QStringLiteral("Lw")), QStringLiteral("Z103_Lw"));
}

// Two elements are added so that the single expected warning shows the check ending after carbon,
// before it reaches aluminium.
TEST(WorkspaceAtomicDataTest, UndefinedLibraryWarnsAndFailsTheCheck)
{
    ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", QByteArray());
    CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    AddElement(*set, 6);
    AddElement(*set, 13);
    EXPECT_EQ(set->atomicData.CheckFiles(0), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("Location of Atomic Data Library is not defined.\n\n"
                                         "Check documentation for information on setting up data "
                                         "libraries.")})
        << "mode 0 stops at the first failing element";

    // The user's directory is used when chosen, whatever the environment says.
    set->atomicData.dataDirLocation = 1;
    // Given without a trailing slash, unlike the environment path; the lookup has to insert the
    // separator itself.
    set->atomicData.userDataDir = kByKind;
    // The sink keeps adding to its lists, so the warning from the first half must be cleared
    // before silence can be tested.
    sink.warnings.clear();
    AtomicElementRecord* aluminium = set->atomicData.elements.tail();
    EXPECT_EQ(aluminium->FindAtomicModelFile(0),
              kByKind + QStringLiteral("/atm/emis_kshell_spectra/Z13_Al_emis_kshell_spectra.atm"));
    // The environment variable is still undefined here. Both elements have a model file in the
    // by-kind library, so the check passes on the user's directory alone.
    EXPECT_EQ(set->atomicData.CheckFiles(0), 0);
    EXPECT_TRUE(sink.warnings.isEmpty());
}

// Hydrogen stays on its library model and carbon is switched to a custom one without a file name,
// so the one warning must name carbon.
TEST(WorkspaceAtomicDataTest, BlankCustomModelFailsValidation)
{
    CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    AddElement(*set, 1);
    AtomicElementRecord* carbon = AddElement(*set, 6);
    carbon->atmSpecifier = AtomicElementRecord::kCustomModel;
    EXPECT_EQ(set->atomicData.Validate(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("The custom atomic file name for Carbon is blank.")});
    // Validate asks just for a name. The test creates no file at this path, since whether the file
    // exists is a matter for CheckFiles.
    carbon->customModelFile = QStringLiteral("/models/c.atm");
    sink.warnings.clear();
    EXPECT_EQ(set->atomicData.Validate(), 0);
    EXPECT_TRUE(sink.warnings.isEmpty());
}

// The engine record has room for 30 elements and for custom paths of 319 characters, and both
// Validate and the export have to enforce these limits.
TEST(WorkspaceAtomicDataTest, ElementsAndPathsBeyondTheRecordAreRefused)
{
    struct Case {
        int elements;
        int customPathLength;
        QString warning;
    };
    // The first two rows each break one limit by one: 31 elements with short paths, then one
    // element with a path of 320 characters. The last row sits exactly on both limits and must
    // pass.
    const Case cases[] = {
        {31, 10, QStringLiteral("Number of atomic elements exceeds the max. allowed (30).")},
        {1, 320, QStringLiteral("is longer than the 319 characters allowed.")},
        {30, 319, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        auto set = std::make_unique<WorkspaceRunParams>();
        for (int z = 1; z <= c.elements; ++z) {
            AtomicElementRecord* element = AddElement(*set, z);
            element->atmSpecifier = AtomicElementRecord::kCustomModel;
            // One slash and length minus one letters give exactly the wanted length, for example 1
            // + 319 = 320. The path is absolute, so a workspace directory would not be put in
            // front of it and change the count.
            element->customModelFile = QLatin1Char('/') + QString(c.customPathLength - 1, QLatin1Char('p'));
        }
        // The first pass validates and the second exports. The export must refuse by itself,
        // because it can be called without a Validate before it.
        for (int pass = 0; pass < 2; ++pass) {
            CapturingSink sink;
            auto record = std::make_unique<EngineInputRecord>();
            const int result = pass == 0 ? set->atomicData.Validate()
                                         : set->atomicData.LoadRunParamsToStruct(*record);
            if (c.warning.isEmpty()) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(sink.warnings.isEmpty());
                continue;
            }
            EXPECT_NE(result, 0);
            // Stops the test unless there is exactly one warning, as the next line indexes into
            // the list. That line compares the end of the message alone, leaving its opening words
            // open.
            ASSERT_EQ(sink.warnings.size(), 1);
            EXPECT_TRUE(sink.warnings[0].endsWith(c.warning)) << sink.warnings[0].toStdString();
        }
    }
}

// List order decides the slot: carbon goes to index 0 and deuterium to index 1 in every array,
// while the number of filled slots is kept apart in run_counts.
TEST(WorkspaceAtomicDataTest, ExportWritesEachElementAndItsModelFile)
{
    ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", QFile::encodeName(kByKind));
    auto set = std::make_unique<WorkspaceRunParams>();
    AddElement(*set, 6);
    AtomicElementRecord* deuterium = AddElement(*set, 1, 0);
    deuterium->atmSpecifier = AtomicElementRecord::kCustomModel;
    deuterium->customModelFile = QStringLiteral("/models/d.atm");
    auto record = std::make_unique<EngineInputRecord>();
    ASSERT_EQ(set->atomicData.LoadRunParamsToStruct(*record), 0);
    const AtomicModelInput& input = record->atomic_model;
    EXPECT_EQ(record->run_counts.num_atomic_elements, 2);
    // The atomic number is exported as a real number, and deuterium still goes out as 1.0. What
    // sets it apart from hydrogen in the record is its weight of 2.0141 and its isotope index of
    // 0.
    EXPECT_EQ(input.element_atomic_number_real[0], 6.0);
    EXPECT_EQ(input.element_atomic_weight[0], 12.0112);
    EXPECT_EQ(input.element_isotope[0], -1);
    // The record stores paths as local 8-bit characters, so the bytes are converted back before
    // they are compared with a QString.
    EXPECT_EQ(QString::fromLocal8Bit(input.atomic_model_file[0]),
              kByKind + QStringLiteral("/atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm"));
    EXPECT_EQ(input.element_atomic_number_real[1], 1.0);
    EXPECT_EQ(input.element_atomic_weight[1], 2.0141);
    EXPECT_EQ(input.element_isotope[1], 0);
    EXPECT_STREQ(input.atomic_model_file[1], "/models/d.atm");
}

// Two elements in format 3. The blanks after some equals signs and behind models/t.atm are
// deliberate: the reader has to trim them, and the writer puts out a single blank, so this text
// itself is not what a save produces.
const char* const kFormat3Section =
    "  Number of Atomic Elements        = 2\n"
    "  Atomic directory location        = 1\n"
    "  Atomic environment variable Path =  /opt/lib/\n"
    "  User set atomic directory        =  /home/u/lib\n"
    "#\n"
    "  Parameters for Atomic Element =  Carbon\n"
    "   Atomic number            = 6\n"
    "   Isotope index            = -1\n"
    "   ATM specifier ID         = 0\n"
    "   Default atomic model ID  = 3\n"
    "   Custom ATM filepath      = \n"
    "#\n"
    "  Parameters for Atomic Element =  Tritium\n"
    "   Atomic number            = 1\n"
    "   Isotope index            = 1\n"
    "   ATM specifier ID         = 1\n"
    "   Default atomic model ID  = 4\n"
    "   Custom ATM filepath      =  models/t.atm \n"
    "#\n";

// Read takes the format number from its caller, since the section text does not carry one.
TEST(WorkspaceAtomicDataTest, ReadsCurrentAndOlderSections)
{
    // Format 2 has no isotope line, so the reader must not expect one and must fall back to -1.
    const std::string format2 =
        "  Number of Atomic Elements        = 1\n"
        "  Atomic directory location        = 0\n"
        "  Atomic environment variable Path = /opt/lib/\n"
        "  User set atomic directory        = \n"
        "#\n"
        "  Parameters for Atomic Element =  Hydrogen\n"
        "   Atomic number            = 1\n"
        "   ATM specifier ID         = 0\n"
        "   Default atomic model ID  = 4\n"
        "   Custom ATM filepath      = \n"
        "#\n";
    auto old = std::make_unique<WorkspaceRunParams>();
    std::istringstream oldIn(format2);
    ASSERT_EQ(old->atomicData.Read(oldIn, 2), 0);
    // Read stops in front of the closing "#", leaving it to the caller; consuming it would put the
    // next section out of step.
    EXPECT_EQ(ReadLine(oldIn), "#");
    ASSERT_EQ(old->atomicData.elements.count(), 1);
    EXPECT_EQ(old->atomicData.elements.head()->isotopeIndex, -1);
    // Symbols are not stored in the section; they are worked out from atomic number and isotope
    // index after reading.
    EXPECT_EQ(old->atomicData.elements.head()->symbol, QStringLiteral("H"));
    EXPECT_EQ(old->atomicData.storedEnvPath, QStringLiteral("/opt/lib/"));

    auto set = std::make_unique<WorkspaceRunParams>();
    std::istringstream in(kFormat3Section);
    ASSERT_EQ(set->atomicData.Read(in, 3), 0);
    EXPECT_EQ(ReadLine(in), "#");
    const AtomicDataRunParams& atomic = set->atomicData;
    EXPECT_EQ(atomic.dataDirLocation, 1);
    EXPECT_EQ(atomic.storedEnvPath, QStringLiteral("/opt/lib/"));
    EXPECT_EQ(atomic.userDataDir, QStringLiteral("/home/u/lib"));
    // With dataDirLocation at 1 the user's directory is returned, not the environment path read
    // from the file.
    EXPECT_EQ(atomic.GetLibraryDirectory(0), QStringLiteral("/home/u/lib"));
    const AtomicElementRecord* tritium = atomic.elements.tail();
    // Atomic number 1 with isotope index 1 gives T and 3.01605; neither value stands in the text.
    EXPECT_EQ(tritium->symbol, QStringLiteral("T"));
    EXPECT_EQ(tritium->atomicWeight, 3.01605);
    EXPECT_EQ(tritium->customModelFile, QStringLiteral("models/t.atm"));
    EXPECT_EQ(tritium->owner, set.get());
    EXPECT_EQ(atomic.elements.head()->defaultModelID, 3);
}

// Damage has to end in a return value of 1, whether it lies in the count, in the number of element
// blocks or in a value out of range.
TEST(WorkspaceAtomicDataTest, DamagedSectionsAreReadErrors)
{
    // Takes both numbers as text, so a case can put in bad values while the rest of the block
    // stays well formed.
    auto element = [](const char* z, const char* isotope) {
        return std::string("#\n  Parameters for Atomic Element =  X\n   Atomic number            = ") + z +
               "\n   Isotope index            = " + isotope +
               "\n   ATM specifier ID         = 0\n   Default atomic model ID  = 4\n"
               "   Custom ATM filepath      = \n#\n";
    };
    const std::string head = "  Atomic directory location        = 0\n"
                             "  Atomic environment variable Path = \n"
                             "  User set atomic directory        = \n";
    // In order: a negative count, two elements announced but one present, atomic number 0, helium
    // with isotope index 1, atomic number 1000, and a count that is not a number.
    const std::string cases[] = {
        "  Number of Atomic Elements        = -1\n" + head,
        "  Number of Atomic Elements        = 2\n" + head + element("6", "-1"),
        "  Number of Atomic Elements        = 1\n" + head + element("0", "0"),
        "  Number of Atomic Elements        = 1\n" + head + element("2", "1"),
        "  Number of Atomic Elements        = 1\n" + head + element("1000", "-1"),
        "  Number of Atomic Elements        = x\n",
    };
    for (const std::string& section : cases) {
        SCOPED_TRACE(section);
        auto set = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(section);
        EXPECT_EQ(set->atomicData.Read(in, 3), 1);
    }
}

// A saved section keeps the library path it was read with whatever this
// environment says; only the run copy records this environment's.
TEST(WorkspaceAtomicDataTest, SectionRoundTripIsByteIdenticalAndKeepsDirectoriesClean)
{
    // Deliberately different from the path in the section, so that a mix-up of the two would show
    // in the text.
    ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", "/this/machine/lib");
    auto set = std::make_unique<WorkspaceRunParams>();
    std::istringstream first(kFormat3Section);
    ASSERT_EQ(set->atomicData.Read(first, 3), 0);
    std::ostringstream written;
    set->atomicData.Write(written, 3, false);
    std::string text = written.str();
    // Each cycle reads what the previous one wrote. Repeating this would bring out a small drift,
    // such as a directory gaining a blank or a slash with each save.
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto again = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(text);
        ASSERT_EQ(again->atomicData.Read(in, 3), 0);
        EXPECT_EQ(again->atomicData.userDataDir, QStringLiteral("/home/u/lib"));
        EXPECT_EQ(again->atomicData.storedEnvPath, QStringLiteral("/opt/lib/"));
        std::ostringstream out;
        again->atomicData.Write(out, 3, false);
        EXPECT_EQ(out.str(), text);
        text = out.str();
    }
    EXPECT_NE(text.find("  Atomic environment variable Path = /opt/lib/\n"), std::string::npos);
    EXPECT_NE(text.find("  Parameters for Atomic Element =  Tritium\n"), std::string::npos);
    EXPECT_NE(text.find("   Custom ATM filepath      = models/t.atm\n"), std::string::npos);
    // The last argument of Write selects the run copy, which records this environment's path, here
    // with the slash added.
    std::ostringstream copy;
    set->atomicData.Write(copy, 3, true);
    EXPECT_NE(copy.str().find("  Atomic environment variable Path = /this/machine/lib/\n"), std::string::npos);

    // Assignment must carry the path read from the file as well; otherwise the copy would save a
    // different section from its source.
    auto fresh = std::make_unique<WorkspaceRunParams>();
    *fresh = *set;
    std::ostringstream copied;
    fresh->atomicData.Write(copied, 3, false);
    EXPECT_EQ(copied.str(), text) << "a copied set keeps the path read";
    // The defaults clear the stored path too. The variable is still set at this point, so a blank
    // line shows that a normal save does not consult it.
    fresh->SetDefaults();
    std::ostringstream blank;
    fresh->atomicData.Write(blank, 3, false);
    EXPECT_NE(blank.str().find("  Atomic environment variable Path = \n"), std::string::npos)
        << "a new workspace records no environment";
}

// The run copy must not depend on where it is read from: ../models/c.atm against /ws/project
// becomes /ws/models/c.atm.
TEST(WorkspaceAtomicDataTest, RunCopyWritesCustomModelsAbsolute)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(QStringLiteral("/ws/project"));
    AtomicElementRecord* carbon = AddElement(*set, 6);
    carbon->atmSpecifier = AtomicElementRecord::kCustomModel;
    carbon->customModelFile = QStringLiteral("../models/c.atm");
    std::ostringstream copy;
    set->atomicData.Write(copy, 3, true);
    EXPECT_NE(copy.str().find("   Custom ATM filepath      = /ws/models/c.atm\n"), std::string::npos);
    // The path is made absolute in the output alone. If the record were changed, the next normal
    // save would lose the relative path.
    EXPECT_EQ(carbon->customModelFile, QStringLiteral("../models/c.atm"));
}

// In mode 1 a missing file leads to a question to the user instead of an immediate failure. The
// answer is stored: the element is switched to a custom model with the chosen path.
TEST(WorkspaceAtomicDataTest, MissingModelMayBeReplacedByACustomFile)
{
    ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR", QFile::encodeName(kByKind));
    CapturingSink sink;
    // Must be set before CheckFiles, as the sink returns it at the moment it is asked.
    sink.browseAnswer = QStringLiteral("/models/fe.atm");
    auto set = std::make_unique<WorkspaceRunParams>();
    AtomicElementRecord* iron = AddElement(*set, 26);
    EXPECT_EQ(set->atomicData.CheckFiles(1), 0);
    EXPECT_EQ(iron->atmSpecifier, AtomicElementRecord::kCustomModel);
    EXPECT_EQ(iron->customModelFile, QStringLiteral("/models/fe.atm"));
}

}  // namespace
