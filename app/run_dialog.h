#pragma once

// The run dialog as the page host and the Simulation menu open it: it asks
// for the run name and the working directory and starts the run.
class RunDialog {
public:
    virtual ~RunDialog() = default;
    virtual void ShowDialog() = 0;
};
