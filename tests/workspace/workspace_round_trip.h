#pragma once

// Helpers for the tests that take a whole parameter set through the
// workspace file: paths as Qt strings, a workspace read back from
// a file, and the save, reload and export round trip of a filled set.

#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/workspace/capturing_sink.h"
#include "workspace/default_record.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_dump.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace didevod::test {

inline int ReadWorkspaceFile(const std::filesystem::path& path, WorkspaceData& workspace)
{
    QFile file(Q(path));
    return workspace.ReadWorkspace(file, true);
}

// The components of a set whose checks a round trip runs.
using ComponentsToCheck = std::vector<RunParamsComponent*> (*)(WorkspaceRunParams&);

// Writes the set that fill makes, and its run copy, into dir; checks that
// the saved file reads back and writes again unchanged; then reads the run
// copy as a run start would, validates and checks the files of the chosen
// components, expects no warning, and dumps what the set exports beside the
// defaults.
inline std::string RoundTripDump(const std::filesystem::path& dir, const CapturingSink& sink,
                                 void (*fill)(WorkspaceRunParams&), ComponentsToCheck checked)
{
    const QString workspaceDir = Q(dir);
    WorkspaceData source;
    source.current().SetWorkspaceDir(workspaceDir);
    fill(source.current());
    EXPECT_EQ(source.WriteWorkspace(Q(dir / "set.spw"), false, false), 0);
    EXPECT_EQ(source.WriteWorkspace(Q(dir / "set.swc"), true, false), 0);

    WorkspaceData saved;
    EXPECT_EQ(ReadWorkspaceFile(dir / "set.spw", saved), 0);
    saved.current().SetWorkspaceDir(workspaceDir);
    EXPECT_EQ(saved.WriteWorkspace(Q(dir / "again.spw"), false, false), 0);
    EXPECT_EQ(ReadFileText(dir / "again.spw"), ReadFileText(dir / "set.spw"));

    WorkspaceData run;
    EXPECT_EQ(ReadWorkspaceFile(dir / "set.swc", run), 0);
    WorkspaceRunParams& set = run.current();
    set.SetWorkspaceDir(workspaceDir);
    for (RunParamsComponent* component : checked(set)) {
        EXPECT_EQ(component->Validate(), 0) << component->SectionName();
        EXPECT_EQ(component->CheckFiles(0), 0) << component->SectionName();
    }
    EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral("\n")).toStdString();
    auto record = std::make_unique<EngineInputRecord>();
    EXPECT_EQ(set.LoadRunParamsToStruct(*record), 0);
    return DumpRecordDifference(*record, *ExportDefaultRecord(workspaceDir), dir.string());
}

}  // namespace didevod::test
