#pragma once

// The plotting library's one message box. Every refusal and error message of
// the library goes through ShowPlotMessage, which hands the text to the
// installed sink. The default sink is a modal box captioned "Plot", with the
// text, no icon and one OK button, shown on the given parent; tests install a
// recording sink instead.

#include <functional>

class QString;
class QWidget;

using PlotMessageSink = std::function<void(const QString& text, QWidget* parent)>;

void ShowPlotMessage(const QString& text, QWidget* parent = nullptr);

// The same box shown without waiting (deleted when closed); an installed
// sink receives the text instead.
void ShowPlotMessageLater(const QString& text, QWidget* parent = nullptr);

// An empty sink restores the modal box.
void SetPlotMessageSink(PlotMessageSink sink);
