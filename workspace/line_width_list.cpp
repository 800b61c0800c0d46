/*
 * Keeps line-width overrides, saves them as text, reads them back and passes the applied ones to
 * the engine's input record. The list writes its units and record count, then lets each record
 * write its own block; reading follows the same sequence, so Write and Read must change together.
 * Loading checks the number of applied records against the capacity first, then packs them into
 * consecutive slots.
 */
#include "workspace/line_width_list.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/record_limits.h"

#include <istream>
#include <ostream>

LineWidthRecord& LineWidthRecord::operator=(const LineWidthRecord& other)
{
    if (this == &other)
        return *this;
    // next and prev stay untouched, so a record can be overwritten while it is linked in a list.
    apply = other.apply;
    atomicNumber = other.atomicNumber;
    upperLevel = other.upperLevel;
    numElectrons = other.numElectrons;
    lowerLevel = other.lowerLevel;
    transitionType = other.transitionType;
    useMultiplier = other.useMultiplier;
    multiplier = other.multiplier;
    useConstant = other.useConstant;
    constant = other.constant;
    return *this;
}

void LineWidthRecord::Write(std::ostream& out) const
{
    WriteIntLine(out, " Apply line width          = ", apply ? 1 : 0);
    WriteIntLine(out, " Atomic number of element  = ", atomicNumber);
    WriteIntLine(out, " Number of electrons       = ", numElectrons);
    WriteIntLine(out, " Upper level               = ", upperLevel);
    WriteIntLine(out, " Lower level               = ", lowerLevel);
    WriteIntLine(out, " Transition type           = ", transitionType);
    WriteIntLine(out, " Use multiplier            = ", useMultiplier ? 1 : 0);
    WriteDoubleLine(out, " Multiplier                = ", multiplier);
    WriteIntLine(out, " Use constant              = ", useConstant ? 1 : 0);
    WriteDoubleLine(out, " Constant                  = ", constant);
    // The SkipLine at the end of Read consumes this closing '#' line.
    out << "#\n";
}

int LineWidthRecord::Read(std::istream& in)
{
    // A flag is true only for 1; any other integer reads as false.
    apply = ReadIntValue(in) == 1;
    atomicNumber = ReadIntValue(in);
    numElectrons = ReadIntValue(in);
    upperLevel = ReadIntValue(in);
    lowerLevel = ReadIntValue(in);
    transitionType = ReadIntValue(in);
    useMultiplier = ReadIntValue(in) == 1;
    multiplier = ReadDoubleValue(in);
    useConstant = ReadIntValue(in) == 1;
    constant = ReadDoubleValue(in);
    SkipLine(in);
    // One test at the end is enough, because a failed stream stays failed through the later reads.
    return in ? 0 : 1;
}

// m must already lie within the arrays: nothing is checked here, and the list's loader checks the
// applied count before its first call.
void LineWidthRecord::LoadRunParamsToStruct(EngineInputRecord& record, int m) const
{
    LineWidthInput& input = record.line_width;
    input.lw_atomic_number[m] = atomicNumber;
    input.lw_num_electrons[m] = numElectrons;
    input.lw_upper_level[m] = upperLevel;
    input.lw_lower_level[m] = lowerLevel;
    input.lw_transition_type[m] = transitionType;
    input.lw_use_multiplier[m] = useMultiplier ? 1 : 0;
    input.lw_use_constant[m] = useConstant ? 1 : 0;
    input.lw_multiplier[m] = multiplier;
    input.lw_constant[m] = constant;
}

LineWidthList& LineWidthList::operator=(const LineWidthList& other)
{
    if (this == &other)
        return *this;
    lineWidthUnits = other.lineWidthUnits;
    CopyListItems(records, other.records);
    return *this;
}

void LineWidthList::Write(std::ostream& out) const
{
    out << "[Line Width Parameters]:\n";
    WriteIntLine(out, " Line width units          = ", lineWidthUnits);
    // The count covers unapplied records too, since the loop below writes them as well and Read
    // relies on the number to know how many blocks follow.
    WriteIntLine(out, " Number of line width settings   = ", records.count());
    for (const LineWidthRecord* record = records.head(); record != nullptr; record = record->next)
        record->Write(out);
}

int LineWidthList::Read(std::istream& in)
{
    SkipLine(in);
    lineWidthUnits = ReadIntValue(in);
    const int count = ReadIntValue(in);
    if (!in || count < 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        // A record that fails stays in the list, as do those read before it.
        if (records.AddNewItem()->Read(in) != 0)
            return 1;
    }
    return 0;
}

int LineWidthList::NumAppliedRecords() const
{
    int applied = 0;
    for (const LineWidthRecord* record = records.head(); record != nullptr; record = record->next)
        applied += record->apply ? 1 : 0;
    return applied;
}

int LineWidthList::CheckRecordLimits() const
{
    return CheckRecordCount(NumAppliedRecords(), record_capacity::line_width_records,
                            QStringLiteral("applied line width settings"));
}

int LineWidthList::LoadRunParamsToStruct(EngineInputRecord& record) const
{
    if (CheckRecordLimits() != 0)
        return 1;
    record.line_width.line_width_units = lineWidthUnits;
    // m advances only for applied records, so no gaps arise: with apply true, false, true the
    // first record goes to slot 0, the third to slot 1, and the stored count is 2.
    int m = 0;
    for (const LineWidthRecord* item = records.head(); item != nullptr; item = item->next) {
        if (!item->apply)
            continue;
        item->LoadRunParamsToStruct(record, m);
        ++m;
    }
    record.run_counts.num_line_width_records = m;
    return 0;
}
