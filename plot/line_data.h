#pragma once

// The look of a line plot: its line (shown flag, colour, width, Qt pen style)
// and its point symbol with the symbol interval (a symbol on every n-th
// point).
//
// Copies and assignments share one style block without copy on write, so a
// style handed out by a plot and changed elsewhere changes the plot. The
// setters with an announce argument emit LinePropertyChanged after storing
// when it is true; the others never emit.

#include "plot/plot_symbol.h"

#include <QColor>
#include <QObject>

#include <memory>
#include <vector>

class QDataStream;

class LineData : public QObject {
    Q_OBJECT

public:
    LineData();
    LineData(const LineData& other);
    LineData& operator=(const LineData& other);
    ~LineData() override;

    virtual void EmitChanged();

    // Sets the line colour and the symbol colour.
    virtual void SetColor(const QColor& color, bool announce);
    virtual void SetColorFlag(bool flag);
    virtual void SetWidth(float width, bool announce);
    virtual void SetStyleValue(int value, bool announce);
    virtual void SetPenStyle(int penStyle, bool announce);
    virtual void SetSymbolsShown(bool shown, bool announce);
    virtual void SetSymbolSize(int size, bool announce);
    // Sets the symbol's colour only.
    virtual void SetSymbolColor(const QColor& color, bool announce);
    virtual void SetSymbolFilled(bool filled);
    virtual void SetLineShown(bool shown);
    virtual void SetSymbolKind(int kind);
    virtual void SetSymbolInterval(int interval, bool announce);

    virtual QColor GetColor() const { return block_->color; }
    virtual bool GetColorFlag() const { return block_->colorFlag; }
    virtual float GetWidth() const { return block_->width; }
    virtual int GetStyleValue() const { return block_->styleValue; }
    virtual int GetPenStyle() const { return block_->penStyle; }
    virtual bool GetSymbolsShown() const { return block_->symbolsShown; }
    virtual float GetSymbolSize() const { return float(block_->symbol.GetSize()); }
    virtual QColor GetSymbolColor() const { return block_->symbol.GetColor(); }
    virtual bool GetSymbolFilled() const { return block_->symbol.GetFilled(); }
    virtual bool GetLineShown() const { return block_->lineShown; }
    virtual int GetSymbolKind() const { return block_->symbol.GetKind(); }
    virtual int GetSymbolInterval() const { return block_->symbolInterval; }

    bool SharesStyleWith(const LineData& other) const { return block_ == other.block_; }

    // The symbol at the (x, y) vertex of each listed index, in the current
    // GL colour (PlotSymbol::DrawGLAtIndices).
    void DrawSymbolsGL(double sx, double sy, const std::vector<int>& indices, const double* vertices) const;

    // int8 line shown, colour, int8 colour flag, float width, int style value,
    // int pen style, int8 symbols shown, int symbol interval, symbol block.
    void Write(QDataStream& stream) const;

signals:
    void LinePropertyChanged();

private:
    void Announce(bool announce);

    struct Block {
        bool lineShown = true;
        QColor color = Qt::black;
        bool colorFlag = false;
        float width = 1.0f;
        int styleValue = 1;
        int penStyle = 1;  // Qt::SolidLine
        bool symbolsShown = false;
        PlotSymbol symbol;
        int symbolInterval = 1;
    };
    std::shared_ptr<Block> block_;
};
