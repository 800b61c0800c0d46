#pragma once

#include "setup/fr_table_x_grid_dlg.h"

#include <vector>

class FileReadingTableImpl;
class MainWindowServices;

// The k values from min to max, equally spaced on a linear or a logarithmic
// scale; each value is the previous one (or its logarithm) plus the step.
std::vector<double> ComputeGrid(double min, double max, int count, bool logSpacing);

// Appends equally spaced x values below the last filled row of its editor's
// grid, after checking the number of points (1 to 100000) and the bounds.
class FRTableXGridDlgImpl : public FRTableXGridDlg {
    Q_OBJECT

public:
    FRTableXGridDlgImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow,
                        const QString& name = QString(), bool modal = false, Qt::WindowFlags flags = {});

    // 0 when the entries are usable, 1 after the message of the first that is not.
    int CheckEntries();
    // 0 when the values were appended, else what CheckEntries returned.
    int AddGridPoints();

public slots:
    void OnApply() override;
    void OnOK() override;
    void OnCancel() override;

private:
    FileReadingTableImpl* editor_;
    int numPoints_ = 0;
    bool logSpacing_ = false;
    double min_ = 0.0;
    double max_ = 0.0;
};
