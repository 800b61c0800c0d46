#pragma once

// A workspace in memory and on disk: the current parameter set, which the
// set-up window edits and runs, and a read buffer that a read fills. The file
// (.spw, or .swc for a run's copy) is a header and fourteen sections, one per
// component, read back positionally.

#include "workspace/workspace_run_params.h"

#include <QString>

#include <iosfwd>
#include <optional>
#include <string>

class QFile;
class QObject;

// The physics library's version text, shown by the About box.
QString GetPhysicsLibraryVersion();

class WorkspaceData {
public:
    // ReadWorkspace results beside 0 (read) and a component's own code.
    static constexpr int kFileNotFound = -1;
    static constexpr int kFrameError = 1;
    static constexpr int kOldStyleWorkspace = 11;
    // A count or size outside the range the set-up pages allow.
    static constexpr int kCountOutOfRange = 12;

    WorkspaceData();
    WorkspaceData(const WorkspaceData&) = delete;
    WorkspaceData& operator=(const WorkspaceData&) = delete;

    // With a main window, reads and writes report in its status bar.
    void SetMainWindow(QObject* mainWindow) { mainWindow_ = mainWindow; }
    void SetProductName(const QString& name) { productName_ = name; }
    void SetProgramVersion(const QString& version) { programVersion_ = version; }
    const QString& productName() const { return productName_; }
    const QString& programVersion() const { return programVersion_; }
    // The version in the header of the last file read; empty before a read.
    const QString& fileVersion() const { return fileVersion_; }
    int formatID() const { return formatID_; }

    WorkspaceRunParams& current() { return current_; }
    WorkspaceRunParams& readBuffer() { return readBuffer_; }

    // Writes the current set (or the read buffer) to path. In a run copy
    // relative file paths are written absolute. 0 when the file was written
    // completely; otherwise a warning and 1.
    int WriteWorkspace(const QString& path, bool runCopy, bool fromReadBuffer);
    // Writes the current set to `path` as a workspace of the folder that
    // holds `path`: each relative file name names the same file from there
    // (MoveWorkspacePaths). Once written, the current set holds those names
    // and that folder; otherwise it is unchanged. Results as WriteWorkspace.
    int SaveWorkspaceAs(const QString& path);

    // What the current set writes, the header aside, is kept as the saved
    // state; the current set differs from it once a value that the file
    // holds has changed (and when the set cannot be written at all).
    void KeepCurrentAsSaved();
    bool CurrentDiffersFromSaved();

    // Reads the file into the read buffer and, when it reads completely and
    // copyToCurrent is set, copies it into the current set. 0 when read,
    // kFileNotFound, kOldStyleWorkspace, kFrameError or a component's code;
    // every failure except the old style has been shown to the user, and the
    // current set is then unchanged.
    int ReadWorkspace(QFile& file, bool copyToCurrent);

private:
    int WriteSet(const QString& path, WorkspaceRunParams& set, bool runCopy);
    // Empty when a text of the set cannot be written.
    std::optional<std::string> CurrentSections();
    // The file's header and sections into the read buffer: 0, or the
    // failure, shown unless it is the old style.
    int ReadIntoReadBuffer(QFile& file);
    // 0, or the reader's code with the message that says why in `failure`.
    int ReadSections(std::istream& in, QString* failure);
    // 0, or kCountOutOfRange with the message in `failure`.
    int CheckCounts(QString* failure);
    int ReadHeader(std::istream& in);
    void CheckFileVersion();
    void ReportReadSuccess() const;

    QObject* mainWindow_ = nullptr;
    QString productName_;
    QString programVersion_;
    QString fileVersion_;
    WorkspaceRunParams current_;
    int formatID_ = 1;
    WorkspaceRunParams readBuffer_;
    std::optional<std::string> savedSections_;
};
