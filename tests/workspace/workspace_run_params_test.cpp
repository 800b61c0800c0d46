/*
 * Checks that a parameter set stays self-contained when it is copied, reset or exported.
 * Components reach their set through an owner pointer, and the exported geometry code depends on
 * the simulation type as well as the geometry, so a wrong owner would show up in the engine
 * record.
 */
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void ExpectOwnedBy(WorkspaceRunParams& set)
{
    for (RunParamsComponent* component : set.ComponentsInRunOrder())
        EXPECT_EQ(component->owner(), &set) << component->SectionName();
}

int ExportedGeometryCode(WorkspaceRunParams& set)
{
    // A fresh, zeroed record for each call keeps one set's code from carrying over to the next.
    auto record = std::make_unique<EngineInputRecord>();
    set.LoadRunParamsToStruct(*record);
    return record->geometry.geometry_type;
}

TEST(WorkspaceRunParamsTest, CopyPointsEveryComponentAtTheTarget)
{
    auto source = std::make_unique<WorkspaceRunParams>();
    auto target = std::make_unique<WorkspaceRunParams>();
    source->SetWorkspaceDir(QStringLiteral("/w"));
    source->geometry.geometryType = 8;
    source->simType.hydroFileName = QStringLiteral("run.exo");

    *target = *source;
    ExpectOwnedBy(*target);
    ExpectOwnedBy(*source);
    EXPECT_EQ(target->workspaceDir(), QStringLiteral("/w"));
    EXPECT_EQ(target->simType.hydroFileName, QStringLiteral("run.exo"));

    // The target's geometry now follows the target's simulation type.
    target->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    // Both sets hold geometryType 8, so only the simulation type can separate 111 from 311; a
    // copied geometry still tied to the source would give 311 twice.
    EXPECT_EQ(ExportedGeometryCode(*target), 111);
    EXPECT_EQ(ExportedGeometryCode(*source), 311);
}

TEST(WorkspaceRunParamsTest, DefaultsEmptyTheDirectoryAndResetEveryComponent)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(QStringLiteral("/w"));
    // Both values differ from the defaults checked below, 0 and -100.0, so a component left out of
    // the reset would be noticed.
    set->simType.collRadModelId = 1;
    set->geometry.bound1Min = 3.0;
    set->SetDefaults();
    EXPECT_TRUE(set->workspaceDir().isEmpty());
    EXPECT_EQ(set->simType.collRadModelId, 0);
    EXPECT_EQ(set->geometry.bound1Min, -100.0);
    ExpectOwnedBy(*set);
}

TEST(WorkspaceRunParamsTest, ExportStopsAtTheFirstComponentThatFails)
{
    didevod::test::CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    set->geometry.geometryType = 5;
    // The 400-character name makes the simulation type's export fail, so geometry's code keeps its
    // initial 0.
    set->simType.hydroFileName = QString(400, QLatin1Char('f'));
    auto record = std::make_unique<EngineInputRecord>();
    EXPECT_NE(set->LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(record->geometry.geometry_type, 0) << "geometry comes after the failing simulation type";

    set->simType.hydroFileName = QStringLiteral("run.exo");
    EXPECT_EQ(set->LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(record->geometry.geometry_type, 221);
    // The count spans both exports, so the successful repeat must add no warning.
    EXPECT_EQ(sink.warnings.size(), 1);
}

}  // namespace
