/*
 * Keeps a line plot's style in a shared block and writes it to a stream. Setters store straight
 * into the block, so all objects sharing it see the new value, but the signal comes only from the
 * object whose setter was called.
 */
#include "plot/line_data.h"

#include "plot/stream_helpers.h"

#include <QDataStream>

LineData::LineData() : block_(std::make_shared<Block>()) {}

// QObject cannot be copied, so the base starts afresh: parent, object name and signal connections
// do not carry over.
LineData::LineData(const LineData& other) : QObject(), block_(other.block_) {}

LineData& LineData::operator=(const LineData& other)
{
    // Leaves the former block to any objects still sharing it, and emits nothing.
    block_ = other.block_;
    return *this;
}

LineData::~LineData() = default;

void LineData::EmitChanged()
{
    emit LinePropertyChanged();
}

void LineData::Announce(bool announce)
{
    if (announce) {
        EmitChanged();
    }
}

void LineData::SetColor(const QColor& color, bool announce)
{
    block_->color = color;
    // Overwrites a separate symbol colour, so SetSymbolColor has to come after this call to have
    // an effect.
    block_->symbol.SetColor(color);
    Announce(announce);
}

void LineData::SetColorFlag(bool flag)
{
    block_->colorFlag = flag;
}

void LineData::SetWidth(float width, bool announce)
{
    block_->width = width;
    Announce(announce);
}

void LineData::SetStyleValue(int value, bool announce)
{
    block_->styleValue = value;
    Announce(announce);
}

void LineData::SetPenStyle(int penStyle, bool announce)
{
    block_->penStyle = penStyle;
    Announce(announce);
}

void LineData::SetSymbolsShown(bool shown, bool announce)
{
    block_->symbolsShown = shown;
    Announce(announce);
}

void LineData::SetSymbolSize(int size, bool announce)
{
    block_->symbol.SetSize(size);
    Announce(announce);
}

void LineData::SetSymbolColor(const QColor& color, bool announce)
{
    block_->symbol.SetColor(color);
    Announce(announce);
}

void LineData::SetSymbolFilled(bool filled)
{
    block_->symbol.SetFilled(filled);
}

void LineData::SetLineShown(bool shown)
{
    block_->lineShown = shown;
}

void LineData::SetSymbolKind(int kind)
{
    block_->symbol.SetKind(kind);
}

void LineData::SetSymbolInterval(int interval, bool announce)
{
    block_->symbolInterval = interval;
    Announce(announce);
}

// The fields carry no tags, so a reader must take them in exactly this order. The casts fix the
// integers at 32 bits, and a plain << for the float would follow the stream's precision setting.
void LineData::Write(QDataStream& stream) const
{
    WriteFlag8(stream, block_->lineShown);
    stream << block_->color;
    WriteFlag8(stream, block_->colorFlag);
    WriteFloat32(stream, block_->width);
    stream << qint32(block_->styleValue) << qint32(block_->penStyle);
    WriteFlag8(stream, block_->symbolsShown);
    stream << qint32(block_->symbolInterval);
    block_->symbol.Write(stream);
}

void LineData::DrawSymbolsGL(double sx, double sy, const std::vector<int>& indices, const double* vertices) const
{
    block_->symbol.DrawGLAtIndices(sx, sy, indices, vertices);
}
