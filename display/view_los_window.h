#pragma once

// The form of the line-of-sight window "Detector-Target Orientation": the
// frame that holds the 3-D views, the variable and time lists, the
// line-of-sight choice (five push buttons and a 3 x 3 grid of single-line
// toggle buttons laid out as the lines sit on the detector), and Help,
// Update and Close. Its slots only report that they are not implemented;
// ViewLOSWindowImpl implements them.

#include <QMainWindow>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class ViewLOSWindow : public QMainWindow {
    Q_OBJECT

public:
    // The ids of the five push buttons in m_losButtons.
    enum LosGroupButton { kAll = 0, kNone = 1, kCenter = 2, kCorners = 3, kEdgeCenters = 4 };
    static constexpr int kSingleLosButtons = 9;

    explicit ViewLOSWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = Qt::Window);

    QFrame* m_plotFrame;
    QLabel* textLabel1;
    QListWidget* m_variablesListBox;
    QTreeWidget* m_timesListView;
    QGroupBox* m_losButtonGroup;
    QButtonGroup* m_losButtons;  // the five push buttons by LosGroupButton id
    QPushButton* m_losAllButton;
    QPushButton* m_losCenterButton;
    QPushButton* m_losNoneButton;
    QPushButton* m_losCornersButton;
    QPushButton* m_losEdgesButton;
    QGroupBox* m_cycleLOSButtonGroup;
    QButtonGroup* m_cycleLOSButtons;  // not exclusive; the id is the line-of-sight number
    QToolButton* m_LOSButton1;
    QToolButton* m_LOSButton2;
    QToolButton* m_LOSButton3;
    QToolButton* m_LOSButton4;
    QToolButton* m_LOSButton5;
    QToolButton* m_LOSButton6;
    QToolButton* m_LOSButton7;
    QToolButton* m_LOSButton8;
    QToolButton* m_LOSButton9;
    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_updateButton;
    QPushButton* m_closeButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnTimeSelection(QTreeWidgetItem* item);
    virtual void OnUpdateButton();
    virtual void OnVariableSelection(QListWidgetItem* item);
    virtual void OnSelectLOSButtonClicked(int id);
    virtual void OnCycleLOSButtonClicked(int id);

protected:
    virtual void languageChange();

private:
    QLayout* MakeListsColumn(QWidget* central);
    QGroupBox* MakeLosGroup(QWidget* central);
    QGroupBox* MakeSingleLosGroup();
    QToolButton* MakeSingleLosButton(int number, const QColor& background);
    QFrame* MakeButtonFrame(QWidget* central);
    void ConnectSlots();
};
