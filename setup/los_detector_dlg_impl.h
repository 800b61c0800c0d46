#pragma once

#include "setup/los_detector_dlg.h"

#include <QColor>
#include <QPixmap>

class LosView3D;
class MainWindowServices;

// The 3-D view settings dialog: copies the shared view settings in when a
// view opens it, lets the user change its copies, and on Apply or OK asks
// the line-of-sight window's current view to take them over.
class LOSDetectorDlgImpl : public LOSDetectorDlg {
    Q_OBJECT

public:
    LOSDetectorDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                       bool modal = false, Qt::WindowFlags flags = {});

    // Loads the dialog from the shared 3-D view settings; the view that
    // opens the dialog is named for the caller's sake and not consulted.
    void SetDlgValues(const LosView3D* view);
    // The viewing-volume rows are shown only for the orthographic projection.
    void ShowViewVolumeGroup(bool show);

    QColor BackgroundColor() const { return backgroundColor_; }
    QColor ViewVolumeColor() const { return viewVolumeColor_; }
    int Transparency() const { return transparency_; }

public slots:
    void OnBackgroundColorBtnClicked() override;
    void OnViewVolColorBtnClicked() override;
    void OnHelpButtonClicked() override;
    void OnApplyButtonClicked() override;
    // OK: applies, then closes.
    void accept() override;

private:
    // Asks for a colour starting from `color`; a chosen one replaces it and repaints the swatch.
    void ChooseInto(QColor& color, QPixmap& swatch, QLabel* label);
    static void Paint(QPixmap& swatch, QLabel* label, const QColor& color);

    MainWindowServices& mainWindow_;
    QColor backgroundColor_;
    QPixmap backgroundSwatch_;
    QColor viewVolumeColor_;
    QPixmap viewVolumeSwatch_;
    int transparency_ = 0;
};
