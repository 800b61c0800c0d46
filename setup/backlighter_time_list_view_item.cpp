/*
 * Fills one row's cells from its step and compares rows through the same number lookup,
 * NumberIn(). The order therefore follows the stored values at full precision, although the cells
 * show shortened numbers.
 */
#include "setup/backlighter_time_list_view_item.h"

#include "setup/number_entry.h"
#include "workspace/backlighter_time_record.h"

#include <QTreeWidget>

BacklighterTimeListViewItem::BacklighterTimeListViewItem(BacklighterTimeRecord* step) : step_(step)
{
    // Relies on the enum order: the numeric columns run from kTime up to, but not including,
    // kFilePath.
    for (int column = kTime; column < kFilePath; ++column) {
        setText(column, DisplayedNumber(NumberIn(column)));
        setTextAlignment(column, Qt::AlignCenter);
    }
    setText(kFilePath, step->filePath);
    setTextAlignment(kFilePath, Qt::AlignLeft | Qt::AlignVCenter);
}

double BacklighterTimeListViewItem::NumberIn(int column) const
{
    switch (column) {
    case kTime:
        return step_->time;
    case kLineMinPhotonEnergy:
        return step_->lineMinPhotonEnergy;
    case kLineMaxPhotonEnergy:
        return step_->lineMaxPhotonEnergy;
    case kLineBrightnessTemp:
        return step_->lineBrightnessTemp;
    case kContinuumTemp:
        return step_->continuumDriveTemp;
    // kIntensityMult is answered here, as is any column without its own case.
    default:
        return step_->fileIntensityMult;
    }
}

bool BacklighterTimeListViewItem::operator<(const QTreeWidgetItem& other) const
{
    // A row outside a tree has no sort column, so the time decides.
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : kTime;
    const auto& otherRow = static_cast<const BacklighterTimeListViewItem&>(other);
    if (column == kFilePath || column < 0)
        return QTreeWidgetItem::operator<(other);
    return NumberIn(column) < otherRow.NumberIn(column);
}
