#pragma once

#include "setup/line_width_params_dlg.h"
#include "workspace/line_width_list.h"

#include <QMap>
#include <QStringList>

class MainWindowServices;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The line-width dialog: edits a copy of the kinetics component's
// line-width rules in a table, one rule a row in the order shown, and
// writes them into the current parameter set when OK finds every row valid.
// Rows can be moved by dragging their header; the order shown is the order
// stored.
class LineWidthParamsDlgImpl : public LineWidthParamsDlg {
    Q_OBJECT

public:
    LineWidthParamsDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                           bool modal = false, Qt::WindowFlags flags = {});

    // Fills the dialog from the current parameter set; run before every opening.
    void LoadLineWidthSettings();

public slots:
    // Stores the rows and closes, or stays open after a row's message.
    void accept() override;
    void OnHelpButton() override;
    void OnAddButton() override;
    void OnDuplicateButton() override;
    void OnDeleteButton() override;
    void OnValueChanged(int row, int column) override;
    void OnSelectionChanged() override;

private:
    void AppendRow(bool clearSelection);
    void RecordToRow(const LineWidthRecord& record, int row);
    // 1 after the message naming the row's position as shown, else 0.
    int RowToRecord(int row, LineWidthRecord& record) const;
    void RebuildIonList(int row);
    void RebuildLowerLevelList(int row);
    // The table's rows from the top as shown.
    QList<int> RowsAsShown() const;
    int RowOfCell(const QWidget* cell, int column) const;
    void ConnectCell(QWidget* cell, int column);

    QCheckBox* CheckCell(int row, int column) const;
    QComboBox* ComboCell(int row, int column) const;
    QLineEdit* TextCell(int row, int column) const;

    MainWindowServices& mainWindow_;
    LineWidthList settings_{nullptr};
    int largestAtomicNumber_ = 0;
    QMap<QString, int> elementMap_;
    QMap<QString, int> levelMap_;
    QStringList isoelectronicList_;
    QStringList transitionTypes_;
    QStringList fullLevelList_;
    QStringList upperLevelList_;
    QStringList elementList_;
};
