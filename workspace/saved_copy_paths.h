#pragma once

// How the file names a workspace holds follow it into another folder when it
// is saved there. A relative name is relative to the workspace's own folder,
// so a copy in another folder must name each file afresh to name the same
// file. The run copy, which writes every name absolute, is another matter
// (run_copy_path.h).

#include <QString>

class WorkspaceRunParams;

// The name under which a workspace in `toDir` names the file that `path`
// names in a workspace in `fromDir` (both folders absolute). An empty or
// absolute name, or one of a workspace without a folder, is kept as it
// stands, and so is every name when the folder does not change. Otherwise
// the name is relative to `toDir` when the file and `toDir` share a folder
// below the root of the file system (a sibling, a subfolder or a parent of
// the workspace's folder), and absolute when they do not (an unrelated
// folder such as the temporary one), where a relative name would climb to
// the root and break when either tree moves. Relative names are worked out
// between the folders as they lie on disk, the symbolic links of folders
// resolved, so that they name the file from the physical folder as from the
// path given; a file that is itself a link keeps its name. Where
// ".." above a folder reached through a link would lead elsewhere from the
// link's path, the name is absolute.
QString PathSeenFromFolder(const QString& path, const QString& fromDir, const QString& toDir);

// Renames every relative file name of the set as PathSeenFromFolder gives
// it for a workspace in `toDir`, which becomes the set's folder: the
// simulation file, the opacity tables named by path, the opaque-emitter
// spectra, the custom atomic models, the incident-flux files, the
// backlighter spectra and the filter response functions. A table named in
// the opacity folder keeps its name, which is relative to that folder.
void MoveWorkspacePaths(WorkspaceRunParams& set, const QString& toDir);
