#pragma once

// The property dialogs that the graph menus open, as far as the menus use
// them: each is made once per graph with a fixed object name, loaded by
// its set-up operation and shown. Their controls are not built here.

#include <QDialog>
#include <QWidget>

class QLabel;
class VGLGraphWidget;
class VGraphLayer;

class DlgAxesProperties : public QDialog {
    Q_OBJECT

public:
    DlgAxesProperties(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags = {});
    // Loads axis 0 x, 1 y or 2 z of the layer.
    virtual void SetLayerAndAxis(VGraphLayer* layer, int axis);
};

class DlgSizePosition : public QDialog {
    Q_OBJECT

public:
    DlgSizePosition(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags = {});
    virtual void SetLayer(VGraphLayer* layer);
};

// The library's about box: a plain window with the library's version.
class DlgAboutBase : public QWidget {
    Q_OBJECT

public:
    explicit DlgAboutBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* m_versionLabel;
};
