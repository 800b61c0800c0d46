#pragma once

class QString;
class WorkspaceData;

// Reads a workspace file into the workspace's read buffer (and into its
// current set when `copyToCurrent`); WorkspaceData::ReadWorkspace's result.
// Every failure has been reported, the old style of file included.
int ReadWorkspaceFile(WorkspaceData& workspace, const QString& path, bool copyToCurrent);
