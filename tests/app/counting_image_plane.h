// An image plane for the progress window that draws nothing and counts the
// pixels it is shown; the engine's thread may read the count.
#pragma once

#include "setup/image_plane_display.h"

#include <atomic>

class QWidget;

class CountingImagePlane : public ImagePlaneDisplay {
public:
    QWidget* Widget() override { return widget; }
    void SetGraphOffset(const VVector3D&) override {}
    void SetGraphSize(const VVector3D&) override {}
    void SetDetector(const DetectorImageDescription&) override {}
    void SetNumPixels(int) override {}
    void TakeRecords(LosDisplayRecords) override {}
    bool RecordsTaken() const override { return false; }
    void NewImage() override {}
    void ShowPixel(int, double) override { ++pixels; }
    void UpdateAll() override {}

    QWidget* widget = nullptr;
    std::atomic<long> pixels{0};
};
