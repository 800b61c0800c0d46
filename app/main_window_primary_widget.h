#pragma once

#include "setup/page_host.h"

#include <QWidget>

#include <array>

class QFrame;
class QPushButton;

// The form of the page host: a column of page buttons beside the frame that
// holds the set-up pages. Its slots only report that they are not
// implemented; the behaviour class overrides them.
class MainWindowPrimaryWidget : public QWidget, public PageHost {
    Q_OBJECT

public:
    explicit MainWindowPrimaryWidget(QWidget* parent = nullptr, const QString& name = QString(),
                                     Qt::WindowFlags flags = {});

    QFrame* m_setupTopicsFrame;
    QPushButton* m_simTypeButton;
    QPushButton* m_geometryButton;
    QPushButton* m_plasmaPropsButton;
    QPushButton* m_materialsButton;
    QPushButton* m_atomicDataButton;
    QPushButton* m_kineticsModelButton;
    QPushButton* m_extRadSourceButton;
    QPushButton* m_detectorButton;
    QPushButton* m_backlighterButton;
    QPushButton* m_spectralParamsButton;
    QPushButton* m_simulationTimesButton;
    QPushButton* m_runSimButton;
    QFrame* m_setupParamsFrame;

    // The eleven page buttons, top to bottom.
    std::array<QPushButton*, 11> PageButtons() const;

public slots:
    void OnGeometryBtn() override;
    void OnRunSimulationBtn() override;
    void OnSimTypeBtn() override;
    void OnPlasmaParamsBtn() override;
    void OnMaterialsBtn() override;
    void OnAtomicDataBtn() override;
    void OnKineticsModelBtn() override;
    void OnExtRadSourceBtn() override;
    void OnBacklighterBtn() override;
    void OnDetectorBtn() override;
    void OnSpectralGridBtn() override;
    void OnSimulationTimesBtn() override;

protected slots:
    virtual void languageChange();

private:
    void BuildTopicsFrame();
    void ConnectButtons();
    void SetTabOrder();
};
