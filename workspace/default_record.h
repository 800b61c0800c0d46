#pragma once

// The export of a parameter set at its defaults: the baseline against which
// difference dumps show what a workspace changes.

#include <QString>

#include <memory>

struct EngineInputRecord;

std::unique_ptr<EngineInputRecord> ExportDefaultRecord(const QString& workspaceDir);
