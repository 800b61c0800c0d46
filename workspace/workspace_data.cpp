/*
 * Writes and reads a workspace as one strictly ordered text: a format ID line, a header, one
 * section per component and a dialog section without values. Writing builds the whole text in
 * memory before the disk is touched. Reading fills the read buffer, and the current set is
 * replaced only when that read returns 0. Both directions take the component order from the same
 * list, and the readers step over fixed lines between the values, so a change to the lines one
 * side writes needs the matching change on the other. The comparison with the saved state reuses
 * the section writer.
 */
#include "workspace/workspace_data.h"

#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "files/file_replacement.h"
#include "workspace/saved_copy_paths.h"
#include "workspace/system_reason.h"
#include "workspace/workspace_messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

constexpr int kHeaderFormatId = 1;
constexpr int kDialogSettingsFormatId = 1;
constexpr int kStatusTimeoutMs = 3000;
// The header's version text is read up to this length.
constexpr std::size_t kMaxVersionLength = 19;

const char* const kDialogSettings = "Dialog Settings";

using FileOrder = std::array<RunParamsComponent*, WorkspaceRunParams::kNumComponents>;

// The order of the sections in the file, which is not that of ComponentsInRunOrder: pic stands
// before materials here and after kineticsModel there. Sections are read by position, so with a
// changed order existing files fail at the first section name that does not match.
FileOrder ComponentsInFileOrder(WorkspaceRunParams& set)
{
    return {&set.simType,       &set.geometry,   &set.hydrocodeVars, &set.singleCell,
            &set.pic,           &set.materials,  &set.atomicData,    &set.kineticsModel,
            &set.radSource,     &set.backlighter, &set.detector,     &set.spectralGrid,
            &set.runTimes};
}

// Text after the prefix is ignored, so the line "[Header Data]:" matches "[Header Data]". A line
// shorter than the prefix counts as different.
bool StartsWith(const std::string& line, const std::string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// Writes the three lines that ReadComponentSection goes through before it calls the component's
// Read: the section name, the format ID and a "#" line.
void WriteSectionStart(std::ostream& out, const std::string& name, int formatId)
{
    out << '[' << name << " Data]:\n";
    out << "   Format ID = " << formatId << '\n';
    out << "#\n";
}

void WriteSectionEnd(std::ostream& out, const std::string& name)
{
    // The empty line after the end line belongs to the format: the section readers skip one line
    // there before the next section name.
    out << "[End " << name << " Data]\n\n";
}

// The sections of the components, in file order; throws UnwritableTextError.
std::string SectionsText(WorkspaceRunParams& set, bool runCopy)
{
    std::ostringstream out;
    for (RunParamsComponent* component : ComponentsInFileOrder(set)) {
        WriteSectionStart(out, component->SectionName(), component->FormatId());
        component->Write(out, component->FormatId(), runCopy);
        WriteSectionEnd(out, component->SectionName());
    }
    return out.str();
}

std::string WorkspaceText(WorkspaceRunParams& set, const QString& productName,
                          const QString& programVersion, int formatId, bool runCopy)
{
    std::ostringstream out;
    // The first letter of this line matters: ReadIntoReadBuffer looks for a 'W' to decide whether
    // the file starts with a format ID.
    out << "Workspace Format ID  = " << formatId << '\n';
    out << "[Header Data]:\n";
    out << "   Format ID = " << kHeaderFormatId << '\n';
    // ReadHeader takes the text after the first underscore of this line as the version, so the
    // product name must not contain one.
    out << "   " << Latin1Bytes(productName) << " Version_" << Latin1Bytes(programVersion) << '\n';
    out << "[End Header Data]\n\n";
    out << SectionsText(set, runCopy);
    WriteSectionStart(out, kDialogSettings, kDialogSettingsFormatId);
    WriteSectionEnd(out, kDialogSettings);
    out << "\n[End of Workspace File]\n\n";
    return out.str();
}

// A user's workspace reaches the disk before it counts as saved; the run's
// own copy, written as a run starts, is not waited for, as the run's results
// are not.
std::error_code SaveBytes(const QString& path, const std::string& bytes, bool runCopy)
{
    return ReplaceFileContent(path, bytes, runCopy ? DiskFlush::Skipped : DiskFlush::Awaited);
}

// Takes a closed file or one that is already open, which is then read from its current position.
// After a read the file is closed in both cases.
std::string ReadAllBytes(QFile& file)
{
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int ReadComponentSection(std::istream& in, RunParamsComponent& component)
{
    const std::string name = component.SectionName();
    if (!StartsWith(ReadLine(in), '[' + name + " Data]"))
        return WorkspaceData::kFrameError;
    const int formatId = ReadIntValue(in);
    SkipLine(in);
    const int result = component.Read(in, formatId);
    // Only a positive result is a failure and goes to the caller unchanged. Zero or a negative one
    // goes on to the end line, whose check also notices a Read that stopped at the wrong place.
    if (result > 0)
        return result;
    // One line stands between the last one that Read takes and the end line; its content is not
    // looked at.
    SkipLine(in);
    if (!StartsWith(ReadLine(in), "[End " + name + " Data]"))
        return WorkspaceData::kFrameError;
    SkipLine(in);
    return 0;
}

int ReadDialogSettings(std::istream& in)
{
    const std::string name = kDialogSettings;
    if (!StartsWith(ReadLine(in), '[' + name + " Data]"))
        return WorkspaceData::kFrameError;
    // No component owns this section. Its format ID and "#" lines are skipped without a check, and
    // the end line must follow directly.
    SkipLine(in);
    SkipLine(in);
    if (!StartsWith(ReadLine(in), "[End " + name + " Data]"))
        return WorkspaceData::kFrameError;
    SkipLine(in);
    return 0;
}

QString Latin1Text(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "Geometry Data" of the component whose section is "[Geometry Data]:".
QString SectionTitle(const RunParamsComponent& component)
{
    return QString::fromLatin1(component.SectionName()) + QStringLiteral(" Data");
}

// The section that failed and, when an integer field failed it, the field
// and its text.
QString ReadErrorText(const QString& section)
{
    QString text = QStringLiteral("Problem occurred reading workspace file.\n\nComponent being read:  <") + section +
                   QStringLiteral(">.");
    if (const std::optional<RejectedInteger> rejected = TakeRejectedInteger())
        text += QStringLiteral("\n\nProblem Converting Value to a Integer\n\nAt Label:  ") +
                Latin1Text(rejected->label) + QStringLiteral("\n\nText read:  ") + Latin1Text(rejected->text);
    return text;
}

}  // namespace

QString GetPhysicsLibraryVersion()
{
    return QStringLiteral("Version 6.2.1");
}

WorkspaceData::WorkspaceData()
{
    readBuffer_.SetDefaults();
}

int WorkspaceData::WriteWorkspace(const QString& path, bool runCopy, bool fromReadBuffer)
{
    return WriteSet(path, fromReadBuffer ? readBuffer_ : current_, runCopy);
}

int WorkspaceData::SaveWorkspaceAs(const QString& path)
{
    // The set cannot be copy-constructed, so it is built with defaults and then assigned, which
    // also points the copied components at this set. Paths are moved in the copy, and current_
    // takes them over only after the write succeeded; that second assignment points the components
    // back at current_ before the copy is destroyed.
    WorkspaceRunParams moved;
    moved = current_;
    MoveWorkspacePaths(moved, QFileInfo(path).absolutePath());
    if (const int result = WriteSet(path, moved, false); result != 0)
        return result;
    current_ = moved;
    return 0;
}

int WorkspaceData::WriteSet(const QString& path, WorkspaceRunParams& set, bool runCopy)
{
    const QString failure = QStringLiteral("Unable to write workspace file.\n\n");
    // The text is complete before SaveBytes is called, so a set with an unwritable text leaves a
    // file already at the path untouched.
    std::string text;
    try {
        text = WorkspaceText(set, productName_, programVersion_, formatID_, runCopy);
    } catch (const UnwritableTextError& error) {
        workspace_messages::ShowWarning(
            failure + QStringLiteral("The text \"") + error.text() +
            QStringLiteral("\" contains characters that cannot be saved in a workspace file."
                           "\n\n   File:  ") +
            path);
        return 1;
    }
    if (const std::error_code reason = SaveBytes(path, text, runCopy)) {
        workspace_messages::ShowWarning(WithSystemReason(failure + QStringLiteral("   File:  ") + path, reason));
        return 1;
    }
    if (mainWindow_ != nullptr)
        workspace_messages::ShowStatusText(QStringLiteral("Workspace saved..."), kStatusTimeoutMs);
    return 0;
}

void WorkspaceData::KeepCurrentAsSaved()
{
    savedSections_ = CurrentSections();
}

bool WorkspaceData::CurrentDiffersFromSaved()
{
    const std::optional<std::string> sections = CurrentSections();
    // A set that cannot be written counts as changed. Without the first test, two empty optionals
    // would compare equal and hide that when no saved state is held. If nothing was kept yet, a
    // writable set differs as well.
    return !sections || sections != savedSections_;
}

std::optional<std::string> WorkspaceData::CurrentSections()
{
    try {
        // Written as a user's save and not as a run copy, so relative paths are compared in their
        // relative form.
        return SectionsText(current_, false);
    } catch (const UnwritableTextError&) {
        return std::nullopt;
    }
}

int WorkspaceData::ReadWorkspace(QFile& file, bool copyToCurrent)
{
    // Cleared before the first possible return, so that a failed read does not leave the version
    // of an earlier file.
    fileVersion_.clear();
    const QString fileName = file.fileName();
    // Only a regular file is read: a device never ends, a FIFO blocks.
    if (!QFileInfo(fileName).isFile()) {
        workspace_messages::ShowWarning(
            QStringLiteral("Workspace file not found. \n\n   File:  ") + fileName, productName_);
        return kFileNotFound;
    }
    if (mainWindow_ != nullptr)
        workspace_messages::ShowStatusText(QStringLiteral("Reading workspace..."), 0);
    // Gives the window a chance to show the status text before the read occupies this thread.
    // Other pending handlers run here too, while the read buffer is not yet touched.
    workspace_messages::ProcessPendingEvents();
    const int result = ReadIntoReadBuffer(file);
    if (result != 0) {
        // The read is over: its notice must not stay as if it went on.
        if (mainWindow_ != nullptr)
            workspace_messages::ShowStatusText(QString(), 0);
        return result;
    }
    // The assignment copies the values and leaves the components of current_ pointing at current_,
    // so later reads into the buffer do not change it.
    if (copyToCurrent)
        current_ = readBuffer_;
    ReportReadSuccess();
    return 0;
}

int WorkspaceData::ReadIntoReadBuffer(QFile& file)
{
    // Starting from defaults keeps values of an earlier file, or of a read that broke off, out of
    // this one.
    readBuffer_.SetDefaults();
    TakeRejectedInteger();  // one left by an earlier reader is not this file's
    // An unreadable file reads as an empty one: its header check fails.
    std::istringstream in(ReadAllBytes(file));
    int workspaceFormatId = 1;
    // Peeking leaves the character in the stream for ReadIntValue. Without a 'W', the first line
    // is used up by the test for the old style and the format ID stays 1, so the header is then
    // expected from the second line on.
    if (in.peek() == 'W') {
        workspaceFormatId = ReadIntValue(in);
        // An unreadable format ID is damage, not a file without sections.
        if (!in) {
            workspace_messages::ShowWarning(ReadErrorText(QStringLiteral("Header Data")));
            return kFrameError;
        }
    } else if (ReadLine(in) == "{ configuration") {
        return kOldStyleWorkspace;
    }
    // An ID of 0 or less stands for a file without sections. The read then succeeds with the
    // defaults set above, and ReadWorkspace copies these into the current set if asked to.
    if (workspaceFormatId <= 0)
        return 0;
    QString failure;
    const int result = ReadSections(in, &failure);
    if (result != 0)
        workspace_messages::ShowWarning(failure);
    return result;
}

int WorkspaceData::ReadSections(std::istream& in, QString* failure)
{
    // The first failure ends the read: sections are found only by their position, so after a
    // broken one the start of the next is unknown.
    int result = ReadHeader(in);
    if (result != 0) {
        *failure = ReadErrorText(QStringLiteral("Header Data"));
        return result;
    }
    for (RunParamsComponent* component : ComponentsInFileOrder(readBuffer_)) {
        result = ReadComponentSection(in, *component);
        if (result != 0) {
            *failure = ReadErrorText(SectionTitle(*component));
            return result;
        }
    }
    result = ReadDialogSettings(in);
    if (result != 0) {
        *failure = ReadErrorText(QString::fromLatin1(kDialogSettings));
        return result;
    }
    return CheckCounts(failure);
}

// A count beyond what the pages allow, where the run or a display window
// uses it, is refused here, before any page or window works with it. Whether
// a count is used depends on other sections (the geometry, the projection),
// so every section is read first.
int WorkspaceData::CheckCounts(QString* failure)
{
    for (RunParamsComponent* component : ComponentsInFileOrder(readBuffer_)) {
        if (const QString outOfRange = component->CountOutOfRange(); !outOfRange.isEmpty()) {
            *failure = ReadErrorText(SectionTitle(*component)) + QStringLiteral("\n\n") + outOfRange;
            return kCountOutOfRange;
        }
    }
    return 0;
}

int WorkspaceData::ReadHeader(std::istream& in)
{
    if (!StartsWith(ReadLine(in), "[Header Data]"))
        return kFrameError;
    SkipLine(in);
    const std::string versionLine = ReadLine(in);
    // From a line ending in "Version_6.2.1" this takes "6.2.1". A line without an underscore gives
    // an empty version and is not an error.
    const std::size_t underscore = versionLine.find('_');
    const std::string version =
        underscore == std::string::npos ? std::string()
                                        : versionLine.substr(underscore + 1, kMaxVersionLength);
    fileVersion_ = QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())).trimmed();
    // The version is checked before the end of the header, so its warning can come ahead of the
    // message for a damaged file.
    CheckFileVersion();
    if (!StartsWith(ReadLine(in), "[End Header Data]"))
        return kFrameError;
    SkipLine(in);
    return 0;
}

void WorkspaceData::CheckFileVersion()
{
    // Any file version that is not empty would compare as greater than an empty program version
    // and raise the warning.
    if (programVersion_.isEmpty())
        return;
    // A beta release counts as the release before it: "6.2.2Beta" compares
    // as "6.2." and never above "6.2.2...".
    QString version = fileVersion_;
    const qsizetype beta = version.indexOf(QStringLiteral("Beta"), 0, Qt::CaseInsensitive);
    // The character before "Beta" is dropped too. The lower limit of 0 is for a version that
    // begins with "Beta": left() with a negative length would return the whole text.
    if (beta >= 0)
        version = version.left(std::max<qsizetype>(beta - 1, 0));
    if (version > programVersion_) {
        workspace_messages::ShowWarning(QStringLiteral(
            "Warning: Workspace file created with a version that is greater than current "
            "version. \n\nWorkspace file might not be read correctly.\n\n"));
        workspace_messages::ProcessPendingEvents();
    }
}

void WorkspaceData::ReportReadSuccess() const
{
    if (mainWindow_ != nullptr) {
        workspace_messages::ShowStatusText(QStringLiteral("Ready..."), kStatusTimeoutMs);
        return;
    }
    // Without a main window the success goes to standard output and is flushed, so that it appears
    // at once even when the output is redirected.
    std::fputs("\nDidevod workspace successfully read.\n", stdout);
    std::fflush(stdout);
}
