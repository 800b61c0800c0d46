// A workspace saved into another folder names the same files as before: its
// relative file names are renamed for the new folder, relative where the
// two share a folder below the root, absolute where they do not.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/workspace_round_trip.h"
#include "workspace/file_helpers.h"
#include "workspace/saved_copy_paths.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;

// The test creates none of these folders, so the answers follow from the path text. For the
// sibling case, data/x.exo means /w/examples/data/x.exo; the folder shared with /w/copies is /w,
// so the name climbs once and descends through examples. Between /w/examples and /tmp/t1 only the
// root is shared, which gives an absolute name.
TEST(SavedCopyPaths, RelativeNameIsRenamedForTheNewFolder)
{
    const struct {
        const char* path;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"data/x.exo", "/w/examples", "/w/examples/saved", "../data/x.exo"},  // a subfolder
        {"data/x.exo", "/w/examples", "/w/copies", "../examples/data/x.exo"},  // a sibling
        {"data/x.exo", "/w/examples", "/w", "examples/data/x.exo"},  // the parent
        {"../lib/c.atm", "/w/examples/saved", "/w/examples", "lib/c.atm"},
        {"./data/../data/x.exo", "/w/examples", "/w/examples/saved", "../data/x.exo"},
        {"data/x.exo", "/w/examples", "/tmp/t1", "/w/examples/data/x.exo"},  // an unrelated folder
        {"data/x.exo", "/w", "/tmp", "/w/data/x.exo"},
        {"data/x.exo", "/w/examples", "/", "/w/examples/data/x.exo"},
        {"./data//x.exo", "/w/examples", "/w/examples/", "./data//x.exo"},  // the same folder: as typed
        {"/opt/data/x.exo", "/w/examples", "/w/copies", "/opt/data/x.exo"},  // absolute
        {"", "/w/examples", "/w/copies", ""},
        {"data/x.exo", "", "/w/copies", "data/x.exo"},  // a workspace never saved
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " from " + c.from + " to " + c.to);
        // An empty name has to stay empty, since joining it to a folder would turn "no file" into
        // the name of that folder.
        EXPECT_EQ(PathSeenFromFolder(QString::fromLatin1(c.path), QString::fromLatin1(c.from),
                                     QString::fromLatin1(c.to)),
                  QString::fromLatin1(c.expected));
    }
}

// Folders reached through symbolic links: the name the copy gets names the
// file from the folder's path as given and from the folder as it lies on
// disk (the current directory of a run started inside it).
TEST(SavedCopyPaths, ANameSavedThroughALinkNamesTheFileFromThePhysicalFolderToo)
{
    didevod::test::TempDir tmp;
    // The temporary folder may itself be reached through a link. Resolving it first keeps the
    // expected absolute name comparable with the one returned.
    const fs::path root = fs::canonical(tmp.path());
    for (const fs::path& folder : {root / "ws" / "data", root / "deep" / "real" / "data", root / "copies"})
        fs::create_directories(folder);
    for (const fs::path& file : {root / "ws" / "data" / "x.exo", root / "deep" / "real" / "data" / "y.exo"})
        didevod::test::WriteFileText(file, "x\n");
    // The link lies one level below the root but its target lies two levels below. Going up from
    // "link" leads to the root by its written path and to "deep" on disk, so a name that climbs
    // out of it would mean two different files.
    fs::create_directory_symlink(root / "deep" / "real", root / "link");
    // This link leads to the whole tree, so climbing from alias/copies to its sibling ws gives the
    // same place by either route and a relative name can be kept.
    fs::create_directory_symlink(root, root / "alias");

    // Only the first case has to fall back to an absolute name, because a climb out of "link" is
    // ambiguous. In the case that starts from the linked folder, the given name is read along the
    // written path: ../ws from root/link is root/ws, not root/deep/ws.
    const struct {
        const char* what;
        const char* path;
        fs::path from;
        fs::path to;
        QString expected;
    } cases[] = {
        {"climbing out of a linked folder", "data/x.exo", root / "ws", root / "link", Q(root / "ws" / "data" / "x.exo")},
        {"inside a linked folder", "../deep/real/data/y.exo", root / "ws", root / "link", "data/y.exo"},
        {"a tree reached through a link", "data/x.exo", root / "alias" / "ws", root / "alias" / "copies",
         "../ws/data/x.exo"},
        {"from a linked folder", "../ws/data/x.exo", root / "link", root / "copies", "../ws/data/x.exo"},
        {"into a subfolder of a linked folder", "data/y.exo", root / "link", root / "link" / "data",
         "y.exo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = PathSeenFromFolder(QString::fromLatin1(c.path), Q(c.from), Q(c.to));
        EXPECT_EQ(name, c.expected);
        const QString original = MakeAbsoluteWorkspacePath(QString::fromLatin1(c.path), Q(c.from), false);
        // canonical throws for a path that does not exist, so a name that leads nowhere fails the
        // test instead of comparing equal by chance.
        const fs::path named = fs::canonical(original.toStdString());
        // The new name is resolved from the folder as written and from its physical place, and
        // both must reach the original file. For a folder without links the two are the same.
        for (const fs::path& seenFrom : {c.to, fs::canonical(c.to)}) {
            const QString resolved = MakeAbsoluteWorkspacePath(name, Q(seenFrom), false);
            EXPECT_EQ(fs::canonical(resolved.toStdString()), named) << "from " << seenFrom;
        }
    }
}

// A data file that is itself a link (data/mesh.exo to a versioned file kept
// elsewhere) is named by the link in the copy, not by the link's target, so
// that re-pointing the link re-points the copy too. Links of folders are
// resolved as before.
TEST(SavedCopyPaths, AFileThatIsItselfALinkKeepsItsName)
{
    didevod::test::TempDir tmp;
    const fs::path root = fs::canonical(tmp.path());
    for (const fs::path& folder : {root / "ws" / "data", root / "store", root / "sibling"})
        fs::create_directories(folder);
    for (const char* version : {"mesh_v3.exo", "mesh_v4.exo"})
        didevod::test::WriteFileText(root / "store" / version, "x\n");
    const fs::path link = root / "ws" / "data" / "mesh.exo";
    // A relative link target is resolved from the folder holding the link, here ws/data, so two
    // steps up reach the root and then store.
    fs::create_symlink(fs::path("..") / ".." / "store" / "mesh_v3.exo", link);
    fs::create_directory_symlink(root, root / "alias");

    const struct {
        const char* what;
        fs::path from;
        fs::path to;
        const char* expected;
    } cases[] = {
        {"into a sibling folder", root / "ws", root / "sibling", "../ws/data/mesh.exo"},
        {"into a subfolder", root / "ws", root / "ws" / "data", "mesh.exo"},
        {"through a linked folder", root / "alias" / "ws", root / "alias" / "sibling", "../ws/data/mesh.exo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the link pointing to mesh_v4.exo, so it is set back first.
        // create_symlink fails on an existing name, and remove deletes the link itself, not the
        // file it points to.
        fs::remove(link);
        fs::create_symlink(fs::path("..") / ".." / "store" / "mesh_v3.exo", link);
        const QString name = PathSeenFromFolder(QStringLiteral("data/mesh.exo"), Q(c.from), Q(c.to));
        EXPECT_EQ(name, QString::fromLatin1(c.expected));

        // The link is changed after the name has been computed. A name made from the link's target
        // would still lead to mesh_v3.exo and fail the check below.
        fs::remove(link);
        fs::create_symlink(fs::path("..") / ".." / "store" / "mesh_v4.exo", link);
        const QString resolved = MakeAbsoluteWorkspacePath(name, Q(c.to), false);
        EXPECT_EQ(fs::canonical(resolved.toStdString()), root / "store" / "mesh_v4.exo")
            << "the copy follows the re-pointed link";
    }
}

// A set that names a file in every place a workspace can, most of them
// relative to the workspace's folder.
void NameEveryFile(WorkspaceRunParams& set)
{
    set.simType.hydroFileName = QStringLiteral("data/target.exo");
    MaterialRecord* table = set.materials.materials.AddNewItem();
    table->owner = &set;
    table->name = QStringLiteral("CH");
    table->materialType = MaterialRecord::kOpacityTable;
    // This locator marks a path of the user's own, which has to follow the workspace. The second
    // material uses the opacity directory instead, so its bare file name must stay unchanged by a
    // move.
    table->opacityLocator = MaterialRecord::kUserPath;
    table->opacityFile = QStringLiteral("tables/ch.txt");
    table->opaqueEmitter = 1;
    table->opaqueEmitterFile = QStringLiteral("data/emitter.txt");
    // This material must stay the last one added, because the move test reaches it through tail().
    MaterialRecord* listed = set.materials.materials.AddNewItem();
    listed->owner = &set;
    listed->name = QStringLiteral("Al");
    listed->materialType = MaterialRecord::kOpacityTable;
    listed->opacityLocator = MaterialRecord::kInOpacityDirectory;
    listed->opacityFile = QStringLiteral("al_table.txt");
    AtomicElementRecord* carbon = set.atomicData.elements.AddNewItem();
    carbon->owner = &set;
    carbon->SetElement(6, -1);
    carbon->atmSpecifier = AtomicElementRecord::kCustomModel;
    // This name already climbs out of the workspace folder: from /w/examples/case it means
    // /w/examples/models/c.atm.
    carbon->customModelFile = QStringLiteral("../models/c.atm");
    set.radSource.rminVovuroFile = QStringLiteral("flux/in.txt");
    set.radSource.rmaxVovuroFile = QStringLiteral("./flux/out.txt");
    set.backlighter.timeSteps.AddNewItem()->filePath = QStringLiteral("data/backlighter.txt");
    set.detector.framingCameraFiles.AddNewItem()->filePath = QStringLiteral("filters/be.txt");
    // This path is absolute from the start, so it means the same file from any folder.
    set.detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("/opt/filters/mylar.txt");
}

// The set's sections as a run copy writes them, every file name absolute.
std::string RunCopyText(WorkspaceRunParams& set)
{
    // Joins the text of the components in run order. With absolute names the result depends on
    // which files are meant and not on how they are spelled, so two sets can be compared by it
    // across folders.
    std::ostringstream out;
    for (RunParamsComponent* component : set.ComponentsInRunOrder())
        component->Write(out, component->FormatId(), true);
    return out.str();
}

// The counterpart of RunCopyText: the last argument keeps the names as the set stores them, so a
// renaming shows up in this text.
std::string SavedText(WorkspaceRunParams& set)
{
    std::ostringstream out;
    for (RunParamsComponent* component : set.ComponentsInRunOrder())
        component->Write(out, component->FormatId(), false);
    return out.str();
}

TEST(SavedCopyPaths, EveryFileNameOfTheWorkspaceFollowsItIntoAnotherFolder)
{
    WorkspaceRunParams original;
    original.SetDefaults();
    original.SetWorkspaceDir(QStringLiteral("/w/examples/case"));
    NameEveryFile(original);
    // Taken once before any move, as the reference that the moved sets have to reproduce.
    const std::string runCopy = RunCopyText(original);
    for (const char* folder : {"/w/examples/case/saved", "/w/examples/other", "/w", "/tmp/t1"}) {
        SCOPED_TRACE(folder);
        WorkspaceRunParams moved;
        // Each folder starts again from the original names, so an error in one move cannot carry
        // over into the next.
        moved = original;
        MoveWorkspacePaths(moved, QString::fromLatin1(folder));
        EXPECT_EQ(moved.workspaceDir(), QString::fromLatin1(folder));
        EXPECT_EQ(RunCopyText(moved), runCopy) << "each name names the file it named";
        // Equal run copies would also result if the names were left alone and still resolved
        // against the old folder. This check shows that the stored text did change.
        EXPECT_NE(SavedText(moved), SavedText(original));
        EXPECT_EQ(moved.materials.materials.tail()->opacityFile, QStringLiteral("al_table.txt"))
            << "a table of the opacity folder is named in that folder";
    }
}

TEST(SavedCopyPaths, SavedCopyReadInItsFolderNamesTheSameFilesAndAFailedSaveRenamesNothing)
{
    didevod::test::TempDir tmp;
    didevod::test::CapturingSink sink;
    const fs::path examples = tmp.path() / "examples";
    // Only the folders are created. The files named by the set do not exist, so saving and
    // renaming have to work without them.
    fs::create_directories(examples / "saved");
    WorkspaceData workspace;
    workspace.current().SetWorkspaceDir(Q(examples));
    NameEveryFile(workspace.current());
    // Must be taken before the save, which changes the folder and the stored names of the current
    // set.
    const std::string runCopy = RunCopyText(workspace.current());

    ASSERT_EQ(workspace.SaveWorkspaceAs(Q(examples / "saved" / "copy.spw")), 0);
    EXPECT_EQ(workspace.current().workspaceDir(), Q(examples / "saved"));
    EXPECT_EQ(workspace.current().simType.hydroFileName, QStringLiteral("../data/target.exo"))
        << "the window goes on with the names of the saved copy";
    WorkspaceData reopened;
    ASSERT_EQ(didevod::test::ReadWorkspaceFile(examples / "saved" / "copy.spw", reopened), 0);
    // Relative names are made absolute against the workspace folder, so it has to be set before
    // the run copies are compared.
    reopened.current().SetWorkspaceDir(Q(examples / "saved"));
    EXPECT_EQ(RunCopyText(reopened.current()), runCopy);

    // The state after the successful save is what the failed one must leave untouched, both the
    // names and the folder.
    const std::string saved = SavedText(workspace.current());
    // The folder "missing" was not created, so the file cannot be written there.
    EXPECT_NE(workspace.SaveWorkspaceAs(Q(tmp.path() / "missing" / "copy.spw")), 0);
    // The sink has been collecting since the start of the test, so a single warning also shows
    // that the earlier save and read gave none.
    EXPECT_EQ(sink.warnings.size(), 1);
    EXPECT_EQ(SavedText(workspace.current()), saved);
    EXPECT_EQ(workspace.current().workspaceDir(), Q(examples / "saved"));
}

}  // namespace
