/*
 * Moves two colours and a transparency between the shared 3-D view settings, the dialog's widgets
 * and the current view. SetDlgValues fills the dialog's copies, and the colour buttons change
 * those copies as soon as a colour is chosen. The spin box is read back only on Apply or OK, just
 * before the view is handed the dialog itself.
 */
#include "setup/los_detector_dlg_impl.h"

#include "setup/los_view_3d.h"
#include "setup/main_window_services.h"
#include "setup/view3d_settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

LOSDetectorDlgImpl::LOSDetectorDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                       bool modal, Qt::WindowFlags flags)
    : LOSDetectorDlg(parent, name, modal, flags), mainWindow_(mainWindow)
{
}

void LOSDetectorDlgImpl::SetDlgValues(const LosView3D*)
{
    const View3DSettings& settings = SharedView3DSettings();
    backgroundColor_ = settings.background;
    viewVolumeColor_ = settings.viewVolumeColor;
    transparency_ = settings.transparency;
    m_tranparencySpinBox->setSuffix(QStringLiteral("%"));
    Paint(backgroundSwatch_, m_backgroundColorLabel, backgroundColor_);
    Paint(viewVolumeSwatch_, m_viewVolColorLabel, viewVolumeColor_);
    m_tranparencySpinBox->setValue(transparency_);
}

void LOSDetectorDlgImpl::ShowViewVolumeGroup(bool show)
{
    m_detViewVolGroup->setVisible(show);
}

void LOSDetectorDlgImpl::Paint(QPixmap& swatch, QLabel* label, const QColor& color)
{
    // The pixmap takes the label's size at this moment; a later resize of the label does not
    // repaint it.
    swatch = QPixmap(label->size());
    swatch.fill(color);
    label->setPixmap(swatch);
}

void LOSDetectorDlgImpl::ChooseInto(QColor& color, QPixmap& swatch, QLabel* label)
{
    const QColor chosen = mainWindow_.ChooseColor(color, this);
    // A cancelled chooser gives an invalid colour; returning here keeps the old colour and swatch.
    if (!chosen.isValid())
        return;
    color = chosen;
    Paint(swatch, label, color);
}

void LOSDetectorDlgImpl::OnBackgroundColorBtnClicked()
{
    ChooseInto(backgroundColor_, backgroundSwatch_, m_backgroundColorLabel);
}

void LOSDetectorDlgImpl::OnViewVolColorBtnClicked()
{
    ChooseInto(viewVolumeColor_, viewVolumeSwatch_, m_viewVolColorLabel);
}

void LOSDetectorDlgImpl::OnHelpButtonClicked()
{
    // The dialog has no help page.
}

void LOSDetectorDlgImpl::OnApplyButtonClicked()
{
    // Until this runs, Transparency() still gives the value loaded or last applied, whatever the
    // spin box shows.
    transparency_ = m_tranparencySpinBox->value();
    // With no view to show, nothing is applied, yet accept() still closes the dialog.
    if (LosView3D* view = mainWindow_.GetCurrentLosView3D())
        view->ApplyViewSettings(*this);
}

void LOSDetectorDlgImpl::accept()
{
    OnApplyButtonClicked();
    LOSDetectorDlg::accept();
}
