#include "app/hydro_file_check.h"

#include "app/netcdf_check_process.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/runtime/engine_callbacks.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using didevod::hydro::netcdf_check_result;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_run_reads;
using didevod::hydro::netcdf_walk_result;
using Verdict = netcdf_check_result::verdict_kind;

// The file as it is on disk: a file replaced or rewritten in place differs
// in one of these, even with its size and modification time restored.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

// What has been read of one file without harm.
struct FileVerdicts {
    FileIdentity identity;
    bool damaged = false;
    bool meshPassed = false;
    std::set<netcdf_field_read> passedFields;
};

// A file by what it is, not by how a path spells it: the window's check, the
// run's and its loads' name one file by different paths (relative, through
// links, the run copy's absolute one).
using FileKey = std::pair<dev_t, ino_t>;

struct CheckState {
    std::mutex mutex;
    QString program;
    std::map<FileKey, FileVerdicts> verdicts;
};

// Never destroyed: a simulation thread may still ask while the process exits.
CheckState& State()
{
    static auto* state = new CheckState;
    return *state;
}

void SetProgram(const QString& program)
{
    CheckState& state = State();
    const std::lock_guard lock(state.mutex);
    state.program = program;
}

// Raised by CancelNetcdfFileChecks: a check that started before it ends.
// Lock-free, so that a signal handler may raise it.
std::atomic<unsigned> cancelGeneration{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

// The processor time the child may use without progress: far more than any
// one step of its reading takes (a variable described, a piece of values
// read), however large the file.
constexpr qint64 kStallLimitMs = 60000;

// The fields as arguments of the child, a variable's run of consecutive data
// sets in one: "e<data set>:<name>" or "e<first>-<last>:<name>" for an
// element variable, "e*:<name>" at every data set of the file, the same with
// "n" for a nodal one; each after `mark`, which tells what the child is to
// do with them. A run over thousands of data sets thus stays far below the
// system's limit on arguments. Names are Latin-1 bytes; they travel as the
// text they stand for (every byte but NUL, which ends a name, is one
// character of it), so the child gets back the very bytes.
QStringList FieldArguments(std::vector<netcdf_field_read> fields, const QString& mark = {})
{
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    QStringList arguments;
    for (std::size_t first = 0, last = 0; first < fields.size(); first = last + 1) {
        last = first;
        while (fields[first].data_set != netcdf_field_read::every_data_set && last + 1 < fields.size() &&
               fields[last + 1].kind == fields[first].kind &&
               fields[last + 1].name == fields[first].name &&
               fields[last + 1].data_set == fields[last].data_set + 1)
            ++last;
        const netcdf_field_read& field = fields[first];
        const char kind = field.kind == netcdf_field_read::variable_kind::nodal ? 'n' : 'e';
        QString dataSets = field.data_set == netcdf_field_read::every_data_set ? QStringLiteral("*")
                                                                               : QString::number(field.data_set);
        if (last > first)
            dataSets += QLatin1Char('-') + QString::number(fields[last].data_set);
        arguments << mark + QStringLiteral("%1%2:").arg(QLatin1Char(kind)).arg(dataSets) +
                         QString::fromLatin1(field.name.data(), static_cast<qsizetype>(field.name.size()));
    }
    return arguments;
}

// The Latin-1 bytes of a name as FieldArguments sends it; none when the
// text is not UTF-8 or holds a character outside Latin-1.
std::optional<std::string> Latin1Name(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString name = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError() || std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        return std::nullopt;
    return name.toLatin1().toStdString();
}

// What FieldArguments marks fields to be read where the file holds them by.
constexpr char kWhereHeldMark = '?';

// Appends the fields of one argument of FieldArguments; false, adding
// nothing, for an argument that is not one. Fields are read at every data
// set only where the file holds them (`whereHeld`).
bool ParseFieldArgument(std::string_view argument, bool whereHeld, std::vector<netcdf_field_read>& fields)
{
    const std::size_t colon = argument.find(':');
    if (argument.size() < 3 || (argument[0] != 'e' && argument[0] != 'n') || colon == std::string_view::npos)
        return false;
    const std::string_view dataSets = argument.substr(1, colon - 1);
    const auto kind =
        argument[0] == 'n' ? netcdf_field_read::variable_kind::nodal : netcdf_field_read::variable_kind::element;
    const std::optional<std::string> name = Latin1Name(argument.substr(colon + 1));
    if (dataSets == "*" && whereHeld && name) {
        fields.push_back({kind, *name, netcdf_field_read::every_data_set});
        return true;
    }
    const QStringList range =
        QString::fromLatin1(dataSets.data(), static_cast<qsizetype>(dataSets.size())).split(QLatin1Char('-'));
    bool firstOk = false;
    bool lastOk = false;
    const int first = range.front().toInt(&firstOk);
    const int last = range.size() == 2 ? range.back().toInt(&lastOk) : first;
    if (!firstOk || (range.size() == 2 && !lastOk) || range.size() > 2 || first < 1 || last < first || !name)
        return false;
    for (int t = first; t <= last; ++t)
        fields.push_back({kind, *name, t});
    return true;
}

// One argument of the child: a field to read, or one to read where the file
// holds it.
bool ParseReadArgument(std::string_view argument, netcdf_run_reads& reads)
{
    if (!argument.empty() && argument.front() == kWhereHeldMark)
        return ParseFieldArgument(argument.substr(1), true, reads.where_held);
    return ParseFieldArgument(argument, false, reads.fields);
}

// The child tells the parent of the fields it was to read where the file
// holds them and did not read, as the arguments that named them, each ended
// by a NUL (which no name holds).
void TellNotRead(const std::vector<netcdf_field_read>& notRead)
{
    for (const QString& argument : FieldArguments(notRead)) {
        const QByteArray told = argument.toUtf8().append('\0');
        std::fwrite(told.constData(), 1, static_cast<std::size_t>(told.size()), stdout);
    }
    std::fflush(stdout);
}

// What TellNotRead told; none when the output is not that (the parent then
// takes none of those fields as read).
std::optional<std::vector<netcdf_field_read>> NotReadTold(const QByteArray& output)
{
    std::vector<netcdf_field_read> notRead;
    for (qsizetype begin = 0, end = 0; begin < output.size(); begin = end + 1) {
        end = output.indexOf('\0', begin);
        if (end < 0 || !ParseFieldArgument(std::string_view(output.constData() + begin,
                                                             static_cast<std::size_t>(end - begin)),
                                             true, notRead))
            return std::nullopt;
    }
    return notRead;
}

// The child's side of a check it cannot make: why, on its standard output
// for the parent, and the status that says so.
int CheckNotMade(const QString& why)
{
    std::fputs(why.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
    return static_cast<int>(netcdf_walk_result::not_checked);
}

// The child's side of a check that ran out of memory, called by operator
// new in place of throwing: the file may be sound, so the check says why
// it was not made, from a text that needs no memory, and ends at once, so
// that no code between the allocation and the end can turn the failure into
// a crash.
[[noreturn]] void CheckOutOfMemory()
{
    static constexpr char why[] = "the checking process ran out of memory\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, why, sizeof why - 1);
    std::_Exit(static_cast<int>(netcdf_walk_result::not_checked));
}

// The child's side of its progress: a byte on its standard error, at most
// every tenth of a second, so that telling costs nothing beside the reading.
void ReportProgress()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point told{};
    const Clock::time_point now = Clock::now();
    if (now - told < std::chrono::milliseconds(100))
        return;
    told = now;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, ".", 1);
}

// What the child gave as the reason of a check it could not make.
QString ReasonGiven(const QByteArray& output)
{
    const QString reason = QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0).trimmed();
    return reason.isEmpty() ? QStringLiteral("the checking process gave no reason") : reason;
}

// A signal that the child's own reading raises when it fails inside the
// library (a bad address, a failed assertion, a bad operation). Any other
// signal came from outside: Ctrl-C, a termination request, the kernel's
// out-of-memory killer. Only the first kind tells of the file.
bool IsCrashOfItsOwn(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGABRT || signal == SIGFPE || signal == SIGILL;
}

netcdf_check_result NotChecked(const QString& why)
{
    return {Verdict::not_checked, why.toStdString()};
}

// A check to make: the fields to read and those to read where the file
// holds them.
struct CheckAsked {
    std::vector<netcdf_field_read> fields;
    std::vector<netcdf_field_read> whereHeld;
};

// The child's verdict on the file, or why there is none, and the fields it
// read: all that were asked, but those it was to read where the file holds
// them and told it did not.
struct ChildAnswer {
    netcdf_check_result result;
    std::vector<netcdf_field_read> read;
};

// The fields of `asked` that the child read, by what it told.
std::vector<netcdf_field_read> FieldsRead(const CheckAsked& asked, const QByteArray& output)
{
    std::vector<netcdf_field_read> read = asked.fields;
    const std::optional<std::vector<netcdf_field_read>> notRead = NotReadTold(output);
    if (!notRead)
        return read;
    const std::set<netcdf_field_read> skipped(notRead->begin(), notRead->end());
    std::copy_if(asked.whereHeld.begin(), asked.whereHeld.end(), std::back_inserter(read),
                 [&skipped](const netcdf_field_read& field) { return !skipped.contains(field); });
    return read;
}

ChildAnswer ChildVerdict(const QString& program, const QString& path, const CheckAsked& asked,
                         const std::function<bool()>& cancelled)
{
    const QStringList arguments = QStringList{QString::fromLatin1(kCheckNetcdfFileOption), path} +
                                  FieldArguments(asked.fields) +
                                  FieldArguments(asked.whereHeld, QString(QLatin1Char(kWhereHeldMark)));
    const CheckProcessEnd end = RunCheckProcess(program, arguments, kStallLimitMs, cancelled);
    switch (end.kind) {
    case CheckProcessEnd::Kind::not_started:
        return {NotChecked(QStringLiteral("the checking process did not start (%1)").arg(end.why)), {}};
    case CheckProcessEnd::Kind::stalled:
        return {NotChecked(QStringLiteral("the check made no progress in %1 s of processor time")
                               .arg(kStallLimitMs / 1000)),
                {}};
    case CheckProcessEnd::Kind::cancelled:
        return {NotChecked(QStringLiteral("the check was cancelled")), {}};
    case CheckProcessEnd::Kind::signalled:
        if (IsCrashOfItsOwn(end.signal))
            return {{Verdict::damaged, {}}, {}};
        return {NotChecked(QStringLiteral("the check was interrupted")), {}};
    case CheckProcessEnd::Kind::exited:
        break;
    }
    if (end.exitCode == static_cast<int>(netcdf_walk_result::not_checked))
        return {NotChecked(ReasonGiven(end.output)), {}};
    const bool opened = end.exitCode == static_cast<int>(netcdf_walk_result::readable) ||
                        end.exitCode == static_cast<int>(netcdf_walk_result::parts_unreadable);
    if (!opened)
        return {{Verdict::damaged, {}}, {}};
    return {{Verdict::passed, {}}, FieldsRead(asked, end.output)};
}

// Whether a check of the file has read `field`: at its data set, or at every
// data set of the file.
bool FieldPassed(const FileVerdicts& known, const netcdf_field_read& field)
{
    return known.passedFields.contains(field) ||
           known.passedFields.contains({field.kind, field.name, netcdf_field_read::every_data_set});
}

// The fields of `fields` that no check of the file has read yet.
std::vector<netcdf_field_read> UncheckedFields(const FileVerdicts& known, const std::vector<netcdf_field_read>& fields)
{
    std::vector<netcdf_field_read> missing;
    for (const netcdf_field_read& field : fields)
        if (!FieldPassed(known, field))
            missing.push_back(field);
    return missing;
}

void Remember(const FileIdentity& identity, const std::vector<netcdf_field_read>& fields, Verdict verdict)
{
    CheckState& state = State();
    const std::lock_guard lock(state.mutex);
    FileVerdicts& known = state.verdicts[FileKey{identity.device, identity.inode}];
    if (!(known.identity == identity))
        known = FileVerdicts{identity, false, false, {}};
    if (verdict == Verdict::damaged) {
        known.damaged = true;
        return;
    }
    known.meshPassed = true;
    known.passedFields.insert(fields.begin(), fields.end());
}

netcdf_check_result CheckFile(const std::string& path, const CheckAsked& asked, const std::atomic<bool>* cancel)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};  // the reader itself refuses what is not a regular file
    const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    CheckAsked unchecked = asked;
    QString program;
    {
        CheckState& state = State();
        const std::lock_guard lock(state.mutex);
        program = state.program;
        const auto known = state.verdicts.find(FileKey{identity.device, identity.inode});
        if (known != state.verdicts.end() && known->second.identity == identity) {
            if (known->second.damaged)
                return {Verdict::damaged, {}};
            unchecked = {UncheckedFields(known->second, asked.fields),
                         UncheckedFields(known->second, asked.whereHeld)};
            if (known->second.meshPassed && unchecked.fields.empty() && unchecked.whereHeld.empty())
                return {};
        }
    }
    if (program.isEmpty())
        return {};  // no check registered: files open as they are
    const unsigned generation = cancelGeneration.load();
    const auto cancelled = [generation, cancel] {
        std::int32_t abortRequest = 0;
        GetAbortFlag(abortRequest);
        return cancelGeneration.load() != generation || (cancel != nullptr && cancel->load()) || abortRequest > 0;
    };
    const ChildAnswer answer =
        ChildVerdict(program, QFile::decodeName(QByteArray::fromStdString(path)), unchecked, cancelled);
    if (answer.result.verdict != Verdict::not_checked)
        Remember(identity, answer.read, answer.result.verdict);
    return answer.result;
}

}  // namespace

int RunNetcdfFileCheck(int argc, char** arguments)
{
    // A file that crashes the child leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::set_new_handler(CheckOutOfMemory);
    didevod::hydro::register_netcdf_check_progress(ReportProgress);
    if (argc < 1)
        return static_cast<int>(netcdf_walk_result::cannot_open);
    netcdf_run_reads reads;
    for (int k = 1; k < argc; ++k)
        if (!ParseReadArgument(arguments[k], reads))
            return CheckNotMade(QStringLiteral("the checking process could not read its argument \"%1\"")
                                    .arg(QString::fromUtf8(arguments[k])));
    std::string why;
    std::vector<netcdf_field_read> notRead;
    const netcdf_walk_result result = didevod::hydro::read_as_the_run_reads(arguments[0], reads, why, notRead);
    didevod::hydro::register_netcdf_check_progress(nullptr);
    if (result == netcdf_walk_result::not_checked)
        return CheckNotMade(QString::fromLatin1(why.data(), static_cast<qsizetype>(why.size())));
    TellNotRead(notRead);
    return static_cast<int>(result);
}

void RegisterNetcdfFileCheck(const QString& program)
{
    SetProgram(program);
    didevod::hydro::register_netcdf_file_check(
        [](const std::string& path, const std::vector<netcdf_field_read>& fields) {
            return CheckFile(path, {fields, {}}, nullptr);
        });
}

void UnregisterNetcdfFileCheck()
{
    didevod::hydro::register_netcdf_file_check(nullptr);
    SetProgram({});
}

void CancelNetcdfFileChecks()
{
    ++cancelGeneration;
}

QString HydroFileRefusal(const QString& path, const std::atomic<bool>* cancel,
                         const std::vector<didevod::hydro::netcdf_field_read>& whereHeld)
{
    const std::string file = QFile::encodeName(path).toStdString();
    if (didevod::hydro::is_classic_netcdf_file(file))
        return {};
    const netcdf_check_result result = CheckFile(file, {{}, whereHeld}, cancel);
    switch (result.verdict) {
    case Verdict::passed:
        return {};
    case Verdict::damaged:
        return path + QStringLiteral(" is damaged or not a netCDF file");
    case Verdict::not_checked:
        break;
    }
    return QStringLiteral("could not check %1: %2").arg(path, QString::fromStdString(result.why));
}
