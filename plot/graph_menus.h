#pragma once

// The eight popup menus of a graph widget, children of the widget, made once
// by its CreateMenusAndToolBars. The graph shows them as the submenus
// "File", "Edit", "View", "Axes", "Text", "Graph", "Layers" and "Help" of its
// context menu and calls the operations declared here. Each menu acts on
// its graph widget and on the graph's active layer at the moment an item is
// chosen.
//
// Items carry fixed ids (Axes 4001-4004, File 4500-4504, View 5000-5002,
// Text 6001-6004, Help 6501-6502, Graph 7001-7010, Layers 9001-9003); a menu
// with enabling rules applies them in AboutToShow, just before it opens.
// The property dialogs are made on first use with the graph as parent and a
// fixed object name, kept, and shown again after their set-up call.

#include <QMap>
#include <QMenu>
#include <QString>

#include <memory>

class DlgAboutBase;
class DlgAxesProperties;
class DlgDatasets;
class DlgSaveTemplate;
class DlgSizePosition;
class GLFeedbackPrinter;
class PlotDataBase;
class QPainter;
class QPixmap;
class QPrinter;
class VContourPlot;
class VGLGraphWidget;
class VGraphLayer;
class VGraphTextBox;

// The frame every graph menu shares: the owning graph widget and the items
// by id.
class VGraphMenu : public QMenu {
    Q_OBJECT

public:
    VGraphMenu(VGLGraphWidget* graph, const char* name);
    VGLGraphWidget* GetGraph() const { return graph_; }
    // The item with that id, or null.
    QAction* FindItem(int id) const { return items_.value(id, nullptr); }
    // Takes the item out of the menu and deletes it; nothing without one.
    void RemoveItem(int id);

protected:
    // Appends an item that runs the slot when chosen.
    template <class Menu>
    QAction* InsertItem(int id, const QString& text, void (Menu::*slot)(), const QKeySequence& key = {})
    {
        QAction* item = addAction(text);
        item->setShortcut(key);
        item->setData(id);
        items_.insert(id, item);
        connect(item, &QAction::triggered, static_cast<Menu*>(this), slot);
        return item;
    }
    void SetItemEnabled(int id, bool enabled);
    void SetItemText(int id, const QString& text);
    // The graph's active layer's type, -1 without an active layer.
    int ActiveLayerType() const;
    // A double click at (0, 0), without button or modifier, delivered to
    // each box of the kind in list order (it opens the box's editor).
    static void DoubleClickBoxesOfKind(const QList<VGraphTextBox*>& boxes, int kind);

    // A dialog made once: created on first use with the graph as parent,
    // the object name and the modality, then kept.
    template <class Dialog>
    Dialog* DialogMadeOnce(Dialog*& dialog, const char* name, bool modal)
    {
        if (dialog == nullptr) {
            dialog = new Dialog(graph_, name, modal);
        }
        return dialog;
    }

private:
    VGLGraphWidget* graph_;
    QMap<int, QAction*> items_;
};

class VMenuAxes : public VGraphMenu {
    Q_OBJECT

public:
    VMenuAxes(VGLGraphWidget* graph, const char* name);
    // The layer the axis commands act on; the graph tells every change.
    virtual void SetLayer(VGraphLayer* layer);
    VGraphLayer* GetLayer() const { return layer_; }
    // The axes dialog for axis 0 x, 1 y, 2 z of the menu's layer.
    virtual void AxesProperties(int axis);

public slots:
    virtual void AxesProperties();
    // "Edit Z Title" shows exactly for a 3-D active layer.
    virtual void AboutToShow();
    virtual void EditXTitle();
    virtual void EditYTitle();
    virtual void EditZTitle();

private:
    void EditAxisTitle(int kind);

    VGraphLayer* layer_ = nullptr;
    DlgAxesProperties* axesDialog_ = nullptr;
};

class VMenuEdit : public VGraphMenu {
    Q_OBJECT

public:
    VMenuEdit(VGLGraphWidget* graph, const char* name);
    QAction* GetCopyGraphAction() const { return copyGraph_; }

public slots:
    virtual void AboutToShow();
    // Puts the graph on the clipboard.
    virtual void CopyGraph();

private:
    QAction* copyGraph_;
};

class VMenuFile : public VGraphMenu {
    Q_OBJECT

public:
    VMenuFile(VGLGraphWidget* graph, const char* name);
    ~VMenuFile() override;

    // 1 when the last import made a data set, else 0.
    int GetImportResult() const { return importResult_; }
    QString GetImportFilter() const { return importFilter_; }
    void SetTemplateHelpPage(const QString& page) { templateHelpPage_ = page; }
    // Imports the file as new data sets (data_import.h), then shows the
    // data-set list, or "No recognizable data in " and the file's directory.
    virtual void ImportFile(const QString& path);

public slots:
    // "Save Plot Data..." and "Import Data..." follow the active layer.
    virtual void AboutToShow();
    // Line plots to a plot-data file; on a 2-D contour layer the contour
    // export.
    virtual void SaveDatasets();
    virtual void SaveTemplate();
    virtual void SavePlotAs();
    virtual void ImportData();
    virtual void ImportData(const QString& caption);
    virtual void ExportGraphImage();
    virtual void PrintGraph();

signals:
    void TemplateSaved(const QString& path);

private:
    // A file name from the save dialog with the extension appended when
    // missing, after the overwrite question; empty when cancelled.
    QString AskSaveFileName(const QString& filter, const QString& extension, const QString& caption);
    QString AskOpenFileName(const QString& filter, const QString& caption);
    void SavePlotDataFile();
    void ExportContour();
    // Each visible text box of the graph, then of each layer.
    void DrawTextBoxes(QPainter& painter) const;
    void PrintImage();
    void PrintFeedback(bool vectorPrintable);
    // The plots' raster (with the shaded regions) under the printed page,
    // combined with it by a bitwise AND.
    void PrintRasterUnder(QPainter& painter, const GLFeedbackPrinter& printer) const;
    // The graph's printer, made at its first print and kept: each print
    // after it skips the printer's set-up and offers what the last left.
    QPrinter& Printer();

    std::unique_ptr<QPrinter> printer_;
    int importResult_ = 0;
    bool showDataSetsAfterImport_ = true;
    QString importFilter_;
    QString templateHelpPage_;
    DlgSaveTemplate* templateDialog_ = nullptr;
};

class VMenuGraph : public VGraphMenu {
    Q_OBJECT

public:
    VMenuGraph(VGLGraphWidget* graph, const char* name);
    // As "Line Properties", with the plot's row picked.
    virtual void EditLineProperties(PlotDataBase* plot);
    // As "Contour Properties", with the given plot.
    virtual void EditContourProperties(VContourPlot* plot);
    // Shows the "Autoscale Intensity" entry (for layers of type 5).
    virtual void ShowAutoscaleIntensity(bool shown);
    QAction* GetAutoscaleAction() const { return autoscaleIntensity_; }

public slots:
    virtual void EditLineProperties();
    virtual void EditContourProperties();
    virtual void EditTitle();
    virtual void EditLegend();
    virtual void SetSizePosition();
    virtual void ResetGraph();
    virtual void Cascade();
    virtual void AboutToShow();
    virtual void SetAutoscaleIntensity(bool on);
    virtual void ShowHideLegend();

private:
    // The active layer's first legend (kind 4 or 5), or null.
    VGraphTextBox* ActiveLegend() const;

    DlgSizePosition* sizeDialog_ = nullptr;
    QAction* autoscaleIntensity_;
};

class VMenuHelp : public VGraphMenu {
    Q_OBJECT

public:
    VMenuHelp(VGLGraphWidget* graph, const char* name);
    ~VMenuHelp() override;
    DlgAboutBase* GetAboutBox() const { return aboutBox_; }

public slots:
    virtual void ShowManual();
    virtual void ShowAboutBox();

private:
    // A top-level window of its own, deleted with the menu.
    DlgAboutBase* aboutBox_ = nullptr;
};

class VMenuLayer : public VGraphMenu {
    Q_OBJECT

public:
    VMenuLayer(VGLGraphWidget* graph, const char* name);
    // The active-layer dialog, null until the menu opens it.
    QWidget* GetActiveLayerDialog() const;

public slots:
    virtual void EditProperties();
    virtual void ActiveLayer();
    virtual void ResetLayer();
    // Every item is enabled except on a 3-D contour layer.
    virtual void AboutToShow();
};

class VMenuText : public VGraphMenu {
    Q_OBJECT

public:
    VMenuText(VGLGraphWidget* graph, const char* name);

public slots:
    // A free text box of the graph, selected, its editor open.
    virtual void NewBox();
    // The graph's boxes and the active layer's boxes.
    virtual void ShowAll();
    // The selected boxes of the graph and of every layer.
    virtual void Hide();
    virtual void HideAll();
    // Enables "Hide" (id 6003); off, it stays enabled while any box of the
    // graph or of a layer is selected.
    virtual void SetHideActive(bool active);

private:
    // The graph's own boxes, then those of the layers (all or the active).
    QList<VGraphTextBox*> TextBoxes(bool allLayers) const;
    void ShowBoxes(const QList<VGraphTextBox*>& boxes, bool shown);
};

class VMenuView : public VGraphMenu {
    Q_OBJECT

public:
    // Creates the graph's data-set list dialog ("dlgDatasets").
    VMenuView(VGLGraphWidget* graph, const char* name);
    DlgDatasets* GetDatasetsDialog() const { return datasetsDialog_; }
    // Fills and shows the data-set list.
    virtual void ShowDatasets();

public slots:
    // Hides the data-set list when it shows, else fills and shows it.
    virtual void ViewDatasets();
    // "2D Contour" and "3D Contour" show, and "Data Sets" is disabled,
    // exactly while a 3-D graph's active layer is a contour layer of its own.
    virtual void AboutToShow();
    virtual void Contour2D();
    virtual void Contour3D();

private:
    DlgDatasets* datasetsDialog_;
};
