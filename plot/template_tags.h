/*
 * Gives the marker words and version numbers that frame a template file. The upper three bytes of
 * a block or record tag name its family and the low byte the entry, so 0xC1C1C104 is entry 04 of
 * the tick family and 0xC1C1C1FF ends it. These values are stored in files, so changing one makes
 * files already written disagree with the code.
 */
#pragma once

// Tags and block versions of template files (plot_template.h). Tags are
// 32-bit words; a reader compares them as unsigned.

#include <QtGlobal>

namespace TemplateTag {
// TemplateVersion reuses some of these names, and TemplateItem others, so code that opens this
// namespace still has to qualify those two.
inline constexpr quint32 kHeader = 0xAAAA1111;
inline constexpr quint32 kFileEnd = 0xFFFFFFFF;

inline constexpr quint32 kGraphBlock = 0xA1A1A101;
inline constexpr quint32 kLayerRecord = 0xA1A1A102;
inline constexpr quint32 kGraphOrigin = 0xA1A1A103;
inline constexpr quint32 kAxesLength = 0xA1A1A104;
inline constexpr quint32 kTitleFont = 0xA1A1A105;
inline constexpr quint32 kTitlePosition = 0xA1A1A106;
inline constexpr quint32 kTitleLines = 0xA1A1A107;
inline constexpr quint32 kTitleGeometry = 0xA1A1A108;
inline constexpr quint32 kLegendFont = 0xA1A1A109;
inline constexpr quint32 kLegendPosition = 0xA1A1A10A;
inline constexpr quint32 kLegendLines = 0xA1A1A10B;
inline constexpr quint32 kLegendGeometry = 0xA1A1A10C;
inline constexpr quint32 kFreeText = 0xA1A1A10D;
inline constexpr quint32 kGraphEnd = 0xA1A1A1FF;

// The layers block opens with the tag of an axis record and closes with
// the tag that closes one.
inline constexpr quint32 kLayersBlock = 0xB1B1B101;
// Only the place in the stream tells this word from the block's opening: the block tag is followed
// by its version, then by title or axis frames. A switch cannot have both names as cases.
inline constexpr quint32 kAxisRecord = 0xB1B1B101;
inline constexpr quint32 kScaleType = 0xB1B1B102;
inline constexpr quint32 kAxisPosition = 0xB1B1B103;
inline constexpr quint32 kAxisShown = 0xB1B1B104;
inline constexpr quint32 kAxisTitles = 0xB1B1B107;
inline constexpr quint32 kAxisTitleFont = 0xB1B1B108;
inline constexpr quint32 kAxisTitlePosition = 0xB1B1B109;
inline constexpr quint32 kAxisTitleLines = 0xB1B1B10A;
inline constexpr quint32 kAxisTitleGeometry = 0xB1B1B10B;
// Titles close with their own entry 0C, since the family's FF already ends both an axis record and
// the block.
inline constexpr quint32 kAxisTitlesEnd = 0xB1B1B10C;
inline constexpr quint32 kAxisRange = 0xB1B1B10D;
inline constexpr quint32 kAxisEnd = 0xB1B1B1FF;
inline constexpr quint32 kLayersEnd = 0xB1B1B1FF;

inline constexpr quint32 kTickRecord = 0xC1C1C101;
inline constexpr quint32 kTickDirection = 0xC1C1C102;
inline constexpr quint32 kTicksShown = 0xC1C1C103;
inline constexpr quint32 kMinorTicks = 0xC1C1C104;
inline constexpr quint32 kMajorStep = 0xC1C1C105;
inline constexpr quint32 kTickEnd = 0xC1C1C1FF;

inline constexpr quint32 kLabelRecord = 0xD1D1D101;
inline constexpr quint32 kLabelsShown = 0xD1D1D102;
inline constexpr quint32 kLabelFormat = 0xD1D1D103;
inline constexpr quint32 kLabelFont = 0xD1D1D104;
inline constexpr quint32 kLabelEnd = 0xD1D1D1FF;

inline constexpr quint32 kPlotsBlock = 0xE1E1E101;
// Entries are not consecutive, so a tag has to be matched by value.
inline constexpr quint32 kLinePlot = 0xE1E1E102;
inline constexpr quint32 kContourPlot = 0xE1E1E105;
inline constexpr quint32 kShadeRegions = 0xE1E1E109;
}  // namespace TemplateTag

namespace TemplateVersion {
// Versions are signed but take four bytes in a QDataStream, like the tags; another integer width
// would shift everything after them.
inline constexpr qint32 kHeader = 100;
inline constexpr qint32 kGraphBlock = 105;
inline constexpr qint32 kLayerRecord = 100;
inline constexpr qint32 kLayersBlock = 101;
inline constexpr qint32 kPlotsBlock = 100;
}  // namespace TemplateVersion
