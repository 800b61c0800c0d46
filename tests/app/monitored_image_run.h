#pragma once

// A run's progress window showing an image of `pixels` x 1 pixels on a
// counting image plane, started and shown as a run from the window starts
// it: what the progress window's benchmarks feed their reports to.

#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/simulation_run_info.h"
#include "tests/app/counting_image_plane.h"
#include "tests/app/run_control_support.h"
#include "workspace/engine_input_record.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

struct MonitoredImageRun {
    explicit MonitoredImageRun(int pixels)
    {
        host.batch = false;
        host.openGL = true;
        host.makeImagePlane = [this](QWidget* frame) {
            image.widget = new QWidget(frame);
            return &image;
        };
        controller = std::make_unique<ProgressController>(host, engine);
        monitor = controller->ProgressWidget();
        auto input = std::make_unique<EngineInputRecord>();
        input->detector.pixel_count_1 = pixels;
        input->detector.pixel_count_2 = 1;
        monitor->StartRun(*input, SimulationRunInfo{});
        controller->ShowProgressWindow();
        QCoreApplication::processEvents();
    }

    didevod::test::FakeRunHost host;
    CountingImagePlane image;
    didevod::test::ScriptedEngine engine;
    std::unique_ptr<ProgressController> controller;
    ProgressWgtImpl* monitor = nullptr;
};
