#pragma once

// An image graph keeps its image's shape: its axes box takes the width to
// height of its axis ranges (a centimetre as long across as up, a strip no
// thinner than the image layout allows), as large as the box it was given
// allows, at that box's left and centred in its height. The shape follows
// every change of the ranges (rescale, zoom) and of the widget's size.

class VGLGraphWidget;

// From now on, for as long as the graph lives.
void KeepImageShape(VGLGraphWidget* graph);
