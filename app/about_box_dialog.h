#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The form of the About box: the application's picture, name and version,
// the copyright notice and the versions of the physics, plotting and
// utilities libraries. OK accepts; the form has no behaviour of its own.
class AboutBoxDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutBoxDialog(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                            Qt::WindowFlags flags = {});

    QLabel* pixmapLabel1;
    QFrame* Frame3;
    QLabel* TextLabel1;
    QLabel* m_versionLabel;
    QLabel* m_copyrightLabel;
    QLabel* m_physLibLabel;
    QLabel* m_veltarPlotLabel;
    QLabel* m_veltarUtilsLabel;
    QLabel* m_physLibVersionLabel;
    QLabel* m_veltarPlotVersionLabel;
    QLabel* m_veltarUtilsVersionLabel;
    QPushButton* buttonOk;

protected slots:
    virtual void languageChange();

private:
    QLayout* BuildTitleRow();
    QLayout* BuildLibraryRows();
    QLayout* BuildButtonRow();
};
