#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The form of the particle-in-cell (LSP) page: the species of the file and
// whether the hot electrons take part. Its slots only report that they are
// not implemented; PICParamsWgtImpl overrides them.
class PICParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit PICParamsWgt(QWidget* parent = nullptr, const QString& name = QString(), Qt::WindowFlags flags = {});

    QGroupBox* m_LSPGroupBox;
    QLabel* textLabel1;
    QTreeWidget* m_speciesListView;
    QCheckBox* m_includeHotElectronsCheckBox;
    QFrame* Frame21;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();

protected slots:
    virtual void languageChange();
};
