#pragma once

// The plotting library's about box: a plain top-level window with the
// library's logo, name, version and a one-line description. The Help menu
// makes it with MakePlotAboutBox and shows it on every use.

#include <QPixmap>
#include <QWidget>

class QLabel;

class DlgAboutBase : public QWidget {
    Q_OBJECT

public:
    DlgAboutBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* pixmapLabel1;
    QLabel* TextLabel1_3;
    QLabel* TextLabel1_2_2;
    QLabel* m_versionLabel;
    QLabel* TextLabel1_2_2_2;
    QLabel* TextLabel1_2;

protected slots:
    virtual void languageChange();

private:
    QPixmap image0;
};

// A new about box (no parent) whose version label shows the library's
// version string.
DlgAboutBase* MakePlotAboutBox();
