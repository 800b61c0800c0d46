#pragma once

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The form of the progress monitor: the detector image, the pending and
// completed time indices, the population and line-of-sight progress bars,
// the extreme intensities, the log and the buttons. Its slots only report
// that they are not implemented; the behaviour class overrides them.
class ProgressWgt : public QWidget {
    Q_OBJECT

public:
    explicit ProgressWgt(QWidget* parent = nullptr, const QString& name = QString(), Qt::WindowFlags flags = {});

    // The panel's minimum size, bounded by the room a screen gives it: on a
    // screen smaller than the usual minimum the image and log shrink instead
    // of the panel leaving the screen.
    void FitMinimumWithin(const QSize& room);

    QGroupBox* m_imageGroupBox;
    QFrame* m_LOSImageFrame;
    QGroupBox* groupBox3;
    QLabel* textLabel7;
    QLineEdit* m_pendingTimesEdit;
    QLabel* textLabel8;
    QLineEdit* m_completedTimesEdit;
    QLabel* m_currentTimeLabel;
    QGroupBox* groupBox3_2;
    QLabel* textLabel1;
    QProgressBar* m_popsCycleProgress;
    QLabel* textLabel2;
    QProgressBar* m_popsCellProgress;
    QGroupBox* groupBox4;
    QLabel* m_losLabel1;
    QProgressBar* m_LOSProgress;
    QLabel* m_losLabel2;
    QProgressBar* m_depthProgress;
    QLabel* textLabel1_2;
    QLineEdit* m_maxIntensityEdit;
    QLabel* textLabel3;
    QLabel* textLabel2_2;
    QLineEdit* m_minIntensityEdit;
    QLabel* textLabel4;
    QFrame* frame15;
    QTextEdit* m_logTextEdit;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_abortAllBtn;
    QPushButton* m_abortCurrentBtn;
    QPushButton* m_doneButton;

public slots:
    virtual void OnAbortCurrentBtn();
    virtual void OnAbortAllBtn();
    virtual void OnHelpBtn();
    virtual void OnDoneBtn();

protected slots:
    // Sets every caption and text, empties the log and the two time lists.
    virtual void languageChange();

private:
    QGroupBox* BuildImageGroup();
    QGroupBox* BuildTimeStepsGroup();
    QGroupBox* BuildPopulationsGroup();
    QGroupBox* BuildLinesOfSightGroup();
    QLayout* BuildIntensityFields();
    QFrame* BuildLogFrame();
    QFrame* BuildButtonFrame();
};
