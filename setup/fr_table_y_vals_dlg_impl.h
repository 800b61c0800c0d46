#pragma once

#include "setup/fr_table_y_vals_dlg.h"

class FileReadingTableImpl;
class MainWindowServices;

// Fills the second column of its editor's grid from a formula of the first,
// for every row or only for rows whose x lies in a range (both ends included).
class FRTableYValsDlgImpl : public MyDialog2 {
    Q_OBJECT

public:
    FRTableYValsDlgImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow,
                        const QString& name = QString(), bool modal = false, Qt::WindowFlags flags = {});

    // 0 when the range is usable or off, 1 after the message of the first fault.
    int CheckRange();
    // 0 when the editor evaluated the formula; 1 when the range or the
    // formula was refused.
    int ApplyExpression();

public slots:
    void OnApply() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApplyToRangeRadioChanged(bool on) override;
    void OnFunctionOptionsBtn() override;

private:
    FileReadingTableImpl* editor_;
    MainWindowServices& mainWindow_;
    bool applyToRange_ = false;
    double rangeMin_ = -1e30;
    double rangeMax_ = 1e30;
};
