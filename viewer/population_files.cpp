#include "viewer/population_files.h"

#include "viewer/fixed_fields.h"
#include "viewer/result_lines.h"
#include "viewer/result_text.h"

#include <algorithm>
#include <limits>
#include <set>
#include <span>
#include <vector>

namespace {

const QString kLevelTable = QStringLiteral("# Energy Levels From ATM Files (");
const QString kGroupTable = QStringLiteral("# Energy Levels, collapsed     (");
const QString kLevelToGroup = QStringLiteral("# Level to Group Mapping");
const QString kZoneBlock = QStringLiteral("# DCA zone index = ");

// The fields the reader takes from each kind of line, as the run writes them.
// A count line: (A,I6,A), the count in columns 33-38 between the table's
// label and " levels)" or " groups)".
constexpr FixedField kCountField{33, 6};
// A group's row: (I6,T13,I2,T25,I2,T37,1PE10.3,...): index, atomic number,
// ion stage, energy.
constexpr FixedField kGroupIndexField{1, 6};
constexpr FixedField kAtomicNumberField{13, 2};
constexpr FixedField kIonStageField{25, 2};
constexpr FixedField kGroupEnergyField{37, 10};
// A zone block's heading: (A,I6,A,I6[,A,1PE12.4]), the zone's index, its
// hydro zone index and a local block's electron density, each after its
// label.
constexpr FixedField kHydroZoneField{52, 6};
constexpr FixedField kZoneHeadingFields[] = {{20, 6}, kHydroZoneField, {80, 12}};
constexpr FixedText kZoneHeadingLabels[] = {
    {1, u"# DCA zone index = "}, {26, u"       Hydro zone index = "}, {58, u"   Electron density : "}};
// The heading's fields without the electron density, and with it.
constexpr std::size_t kZoneHeadingParts = 2;
constexpr std::size_t kLocalZoneHeadingParts = 3;
// A population line: (I6,T13,1PE12.4).
constexpr FixedField kPopulationFields[] = {{1, 6}, {13, 12}};

// ": <fault>" for a message that quotes a line, when there is a fault.
QString FaultSuffix(const QString& fault)
{
    return fault.isEmpty() ? QString() : QStringLiteral(": ") + fault;
}

// The fault of a field that should hold a whole number of at least `least`.
QString IntegerFault(const QString& line, FixedField field, int least)
{
    const FieldReading reading = ReadFixedField(line, field);
    if (!reading.number)
        return reading.fault;
    if (FixedFieldInteger(line, field, least))
        return QString();
    return QStringLiteral("columns %1-%2 hold \"%3\", which is no whole number from %4 to %5")
        .arg(field.firstColumn)
        .arg(field.LastColumn())
        .arg(line.mid(field.firstColumn - 1, field.width).trimmed())
        .arg(least)
        .arg(std::numeric_limits<int>::max());
}

// The fault of a group's row; empty when its fields read.
QString GroupRowFault(const QString& line)
{
    for (const FixedField& field : {kGroupIndexField, kAtomicNumberField, kIonStageField})
        if (QString fault = IntegerFault(line, field, 1); !fault.isEmpty())
            return fault;
    return ReadFixedField(line, kGroupEnergyField).fault;
}

// Whether the line opens a table or a zone block.
bool IsHeading(const QString& line)
{
    return line.startsWith(kLevelTable) || line.startsWith(kGroupTable) || line.startsWith(kLevelToGroup) ||
           line.startsWith(kZoneBlock);
}

// Reads the file line by line; the first fault ends the reading with its
// message, and what was read before it stays.
class PopulationReader {
public:
    PopulationReader(const QString& path, ResultLines& lines) : path_(path), lines_(lines) {}

    PopulationFile Read(QString& problem);

private:
    bool Fail(const QString& what)
    {
        problem_ = FileProblem(path_, what);
        return false;
    }
    // The current line; null at the end.
    const QString* Current() { return lines_.Line(); }
    // Moves to the line that starts with `prefix`; false at the end.
    bool Find(const QString& prefix);
    // The count that the heading of the table of `table` ("levels",
    // "groups") gives in columns 33-38 after `label`.
    std::optional<std::size_t> HeadingCount(const QString& label, const QString& table);
    // Moves past the "#" lines to the table's first row and checks that the
    // file holds `rows` rows there. The rows end at the next table's or
    // block's heading: a table without its rows never takes the next one's.
    bool ReachRows(std::size_t rows, const QString& table);
    bool ReadGroups(std::size_t groups, PopulationFile& file);
    // The zone's hydro zone index and electron density from its block's
    // heading, the current line.
    bool ReadZoneHeading(ZonePopulations& zone);
    bool ReadZone(PopulationFile& file);
    // The level table, the groups and the level-to-group map; the number of
    // levels in `levels`.
    bool ReadTables(PopulationFile& file, std::size_t& levels);
    // Moves to the next zone block's heading; false at the end of the file
    // or at a line that belongs to no block.
    bool NextZoneBlock();

    const QString& path_;
    ResultLines& lines_;
    QString problem_;
};

bool PopulationReader::Find(const QString& prefix)
{
    while (Current() != nullptr && !Current()->startsWith(prefix))
        lines_.Advance();
    return Current() != nullptr;
}

std::optional<std::size_t> PopulationReader::HeadingCount(const QString& label, const QString& table)
{
    const QString unit = QStringLiteral(" %1)").arg(table);
    const FixedText labels[] = {{1, label}, {kCountField.EndColumn(), unit}};
    std::vector<double> numbers;
    QString fault;
    if (ReadFixedHeader(*Current(), labels, {&kCountField, 1}, numbers, fault))
        fault = IntegerFault(*Current(), kCountField, 0);
    if (!fault.isEmpty()) {
        Fail(QStringLiteral("line %1 should give the number of %2 but reads \"%3\": %4.")
                 .arg(lines_.Number())
                 .arg(table, QuotedLine(*Current()), fault));
        return std::nullopt;
    }
    lines_.Advance();
    return static_cast<std::size_t>(numbers.front());
}

bool PopulationReader::ReachRows(std::size_t rows, const QString& table)
{
    while (Current() != nullptr && Current()->startsWith(QLatin1Char('#')) && !IsHeading(*Current()))
        lines_.Advance();
    qsizetype held = 0;
    for (const QString* line = lines_.Line(held);
         line != nullptr && static_cast<std::size_t>(held) < rows && !line->startsWith(QLatin1Char('#'));
         line = lines_.Line(held))
        ++held;
    if (static_cast<std::size_t>(held) == rows)
        return true;
    const QString where = lines_.Line(held) == nullptr ? QStringLiteral(".")
                                                       : QStringLiteral(" before line %1.").arg(lines_.Number() + held);
    return Fail(QStringLiteral("the %1 should have %2 lines and the file holds %3 of them")
                    .arg(table)
                    .arg(rows)
                    .arg(held) +
                where);
}

bool PopulationReader::ReadGroups(std::size_t groups, PopulationFile& file)
{
    if (!ReachRows(groups, QStringLiteral("table of groups")))
        return false;
    for (std::size_t g = 1; g <= groups; ++g, lines_.Advance()) {
        const QString& line = *Current();
        const QString fault = GroupRowFault(line);
        if (!fault.isEmpty() || static_cast<std::size_t>(*FixedFieldInteger(line, kGroupIndexField, 1)) != g)
            return Fail(QStringLiteral("line %1 should describe group %2 but reads \"%3\"%4.")
                            .arg(lines_.Number())
                            .arg(g)
                            .arg(QuotedLine(line), FaultSuffix(fault)));
        file.groups.push_back({*FixedFieldInteger(line, kAtomicNumberField, 1),
                               *FixedFieldInteger(line, kIonStageField, 1), *FixedFieldNumber(line, kGroupEnergyField),
                               line.mid(72).trimmed()});
    }
    return true;
}

bool PopulationReader::ReadZoneHeading(ZonePopulations& zone)
{
    const QString& heading = *Current();
    // The heading of a local block goes on with the zone's electron density.
    const std::size_t parts =
        heading.contains(QLatin1String("Electron density")) ? kLocalZoneHeadingParts : kZoneHeadingParts;
    std::vector<double> numbers;
    QString fault;
    if (ReadFixedHeader(heading, std::span(kZoneHeadingLabels).first(parts),
                        std::span(kZoneHeadingFields).first(parts), numbers, fault))
        fault = IntegerFault(heading, kHydroZoneField, 1);
    if (!fault.isEmpty())
        return Fail(QStringLiteral("line %1 should name a zone but reads \"%2\": %3.")
                        .arg(lines_.Number())
                        .arg(QuotedLine(heading), fault));
    zone.hydroZone = static_cast<int>(numbers[1]);
    if (parts == kLocalZoneHeadingParts)
        zone.electronDensity = numbers[2];
    return true;
}

bool PopulationReader::ReadZone(PopulationFile& file)
{
    ZonePopulations zone;
    if (!ReadZoneHeading(zone))
        return false;
    if (file.groups.empty())
        return Fail(QStringLiteral("line %1 begins the block of zone %2, but the table of groups lists no group.")
                        .arg(lines_.Number())
                        .arg(zone.hydroZone));
    lines_.Advance();
    const std::size_t groups = file.groups.size();
    if (!ReachRows(groups, QStringLiteral("block of zone %1").arg(zone.hydroZone)))
        return false;
    zone.populations.reserve(groups);
    std::vector<double> numbers;
    QString fault;
    for (std::size_t g = 1; g <= groups; ++g, lines_.Advance()) {
        const bool read = ReadFixedRecord(*Current(), kPopulationFields, numbers, fault);
        if (!read || numbers[0] != static_cast<double>(g))
            return Fail(QStringLiteral("line %1 should give the population of group %2 but reads \"%3\"%4.")
                            .arg(lines_.Number())
                            .arg(g)
                            .arg(QuotedLine(*Current()), read ? QString() : FaultSuffix(fault)));
        zone.populations.push_back(numbers[1]);
    }
    file.zones.push_back(std::move(zone));
    return true;
}

bool PopulationReader::ReadTables(PopulationFile& file, std::size_t& levels)
{
    const std::optional<std::size_t> levelCount = HeadingCount(kLevelTable, QStringLiteral("levels"));
    if (!levelCount || !ReachRows(*levelCount, QStringLiteral("table of levels")))
        return false;
    levels = *levelCount;
    if (!Find(kGroupTable))
        return Fail(QStringLiteral("the table of groups is missing."));
    const std::optional<std::size_t> groups = HeadingCount(kGroupTable, QStringLiteral("groups"));
    if (!groups || !ReadGroups(*groups, file))
        return false;
    if (!Find(kLevelToGroup))
        return Fail(QStringLiteral("the level-to-group map is missing."));
    lines_.Advance();
    if (!ReachRows(levels, QStringLiteral("level-to-group map")))
        return false;
    lines_.Advance(static_cast<qsizetype>(levels));
    return true;
}

bool PopulationReader::NextZoneBlock()
{
    // Between the blocks lie only comment lines.
    for (; Current() != nullptr && !Current()->startsWith(kZoneBlock); lines_.Advance())
        if (!Current()->startsWith(QLatin1Char('#')))
            return Fail(QStringLiteral("line %1 lies outside the tables and the zone blocks: \"%2\". The zones "
                                       "before it are shown.")
                            .arg(lines_.Number())
                            .arg(QuotedLine(*Current())));
    return Current() != nullptr;
}

PopulationFile PopulationReader::Read(QString& problem)
{
    PopulationFile file;
    std::size_t levels = 0;
    // A file of an atomic model without levels ends after its preamble.
    if (Find(kLevelTable) && ReadTables(file, levels))
        while (NextZoneBlock() && ReadZone(file)) {
        }
    problem = problem_;
    return file;
}

}  // namespace

std::vector<int> PopulationFile::Elements() const
{
    std::set<int> elements;
    for (const PopulationGroup& group : groups)
        elements.insert(group.atomicNumber);
    return {elements.begin(), elements.end()};
}

std::vector<int> PopulationFile::IonStages(int atomicNumber) const
{
    std::set<int> stages;
    for (const PopulationGroup& group : groups)
        if (group.atomicNumber == atomicNumber)
            stages.insert(group.ionStage);
    return {stages.begin(), stages.end()};
}

double PopulationFile::StageFraction(const ZonePopulations& zone, int atomicNumber, int ionStage) const
{
    double stage = 0.0;
    double element = 0.0;
    for (std::size_t g = 0; g < groups.size() && g < zone.populations.size(); ++g) {
        if (groups[g].atomicNumber != atomicNumber)
            continue;
        element += zone.populations[g];
        if (groups[g].ionStage == ionStage)
            stage += zone.populations[g];
    }
    return element > 0.0 ? stage / element : 0.0;
}

FileRead<PopulationFile> ReadPopulationFile(const QString& path)
{
    return *ReadPopulationFile(path, NeverStopped());
}

std::optional<FileRead<PopulationFile>> ReadPopulationFile(const QString& path, const std::atomic<bool>& stop)
{
    ResultLines lines(path, stop);
    FileRead<PopulationFile> read;
    read.problem = lines.Problem();
    if (!read.problem.isEmpty())
        return read;
    QString problem;
    read.data = PopulationReader(path, lines).Read(problem);
    if (lines.Stopped())
        return std::nullopt;
    // A failed read ends the lines where it failed: its reason comes first.
    read.problem = lines.Problem().isEmpty() ? problem : lines.Problem();
    if (lines.CutShort() && read.problem.isEmpty())
        read.problem = CutShortProblem(path) + QStringLiteral(" The zones before it are shown.");
    if (lines.Empty() && read.problem.isEmpty())
        read.problem = FileProblem(path, QStringLiteral("the file is empty: the step wrote no populations (did it "
                                                        "fail or was it stopped?)."));
    if (read.data.zones.empty() && read.problem.isEmpty())
        read.problem = FileProblem(path, QStringLiteral("the file holds the populations of no zone."));
    return read;
}
