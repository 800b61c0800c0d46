// The File menu: plot-data files and contour exports, graph images,
// templates and data import. Printing is in graph_printing.cpp.

#include "plot/graph_menus.h"

#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/data_import.h"
#include "plot/file_writing.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/layer_types.h"
#include "plot/plot_data_file.h"
#include "plot/plot_message.h"
#include "plot/plot_template.h"
#include "plot/reading_dialog.h"
#include "plot/region_data.h"
#include "plot/save_dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QPrinter>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

struct ImageFormat {
    const char* filter;
    const char* format;
    const char* extension;
};

constexpr ImageFormat kImageFormats[] = {
    {"BMP (*.bmp)", "BMP", ".bmp"},
    {"PNG (*.png)", "PNG", ".png"},
    {"XBM (*.xbm)", "XBM", ".xbm"},
    {"XPM (*.xpm)", "XPM", ".xpm"},
    {"JPEG (*.jpg)", "JPEG", ".jpg"},
    {"PNM portable bitmap (*.pbm)", "PBM", ".pbm"},
    {"PNM portable graymap (*.pgm)", "PGM", ".pgm"},
    {"PNM portable pixmap (*.ppm)", "PPM", ".ppm"},
};

QStringList ImageFilters()
{
    QStringList filters;
    for (const ImageFormat& format : kImageFormats) {
        filters.append(QString::fromLatin1(format.filter));
    }
    return filters;
}

// The format whose extension ends the name, in lower or upper case as the
// user may type it; null when the name ends in no image extension.
const ImageFormat* FormatNamedBy(const QString& path)
{
    for (const ImageFormat& format : kImageFormats) {
        const QString extension = QString::fromLatin1(format.extension);
        if (path.endsWith(extension) || path.endsWith(extension.toUpper())) {
            return &format;
        }
    }
    return nullptr;
}

// The picture in the image format at the best quality, encoded in memory
// so that a failure to write the file is told apart from a format the
// system cannot write; nothing when it cannot.
std::optional<QByteArray> EncodedPicture(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    if (!writer.write(picture)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

VMenuFile::VMenuFile(VGLGraphWidget* graph, const char* name)
    : VGraphMenu(graph, name), importFilter_(QStringLiteral("Veltar Files (*.vpd);;All Files (*.*)"))
{
    InsertItem(4500, QStringLiteral("Save Plot Data..."), &VMenuFile::SaveDatasets);
    InsertItem(4504, QStringLiteral("Save as Template..."), &VMenuFile::SaveTemplate);
    InsertItem(4503, QStringLiteral("Import Data..."), qOverload<>(&VMenuFile::ImportData));
    InsertItem(4501, QStringLiteral("Export Graph Image..."), &VMenuFile::ExportGraphImage);
    addSeparator();
    InsertItem(4502, QStringLiteral("Print Graph"), &VMenuFile::PrintGraph, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(this, &QMenu::aboutToShow, this, &VMenuFile::AboutToShow);
}

void VMenuFile::AboutToShow()
{
    const int type = ActiveLayerType();
    bool enabled = !IsContourLayerType2D(type) && !IsContourLayerType3D(type);
    SetItemEnabled(4503, enabled);
    if (IsContourLayerType2D(type)) {
        // A single grid region can still be exported, and so can values
        // handed on as their file gives them.
        const auto* plot = qobject_cast<VContourPlot*>(GetGraph()->GetActiveLayer()->GetFirstPlot());
        if (plot != nullptr) {
            const QList<RegionData*> regions = plot->DrawnRegions();
            enabled = (regions.size() == 1 && regions.first()->GetModelKind() == RegionData::Grid) ||
                      static_cast<bool>(plot->GetWholeRegion().point);
        }
    }
    SetItemEnabled(4500, enabled);
}

void VMenuFile::SavePlotAs() {}

// ---- File names

QString VMenuFile::AskSaveFileName(const QString& filter, const QString& extension, const QString& caption)
{
    FileDialogSave dialog(GetGraph()->GetDirectory(), filter, GetGraph(), "get file name dialog", true);
    dialog.setWindowTitle(caption);
    if (RunPlotDialog(dialog) != QDialog::Accepted) {
        return QString();
    }
    const QString selected = dialog.selectedFiles().value(0);
    if (selected.isEmpty()) {
        return QString();
    }
    const QString name = WithExtension(selected, extension);
    if (name != selected && QFileInfo::exists(name)) {
        const bool overwrite = AskOverwriteFile(this, name);
        QApplication::processEvents();
        if (!overwrite) {
            return QString();
        }
    }
    GetGraph()->SetDirectory(dialog.directory().absolutePath());
    return name;
}

QString VMenuFile::AskOpenFileName(const QString& filter, const QString& caption)
{
    QFileDialog dialog(GetGraph(), caption, GetGraph()->GetDirectory(), filter);
    dialog.setObjectName(QStringLiteral("open file dialog"));
    dialog.setModal(true);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunPlotDialog(dialog) != QDialog::Accepted) {
        return QString();
    }
    GetGraph()->SetDirectory(dialog.directory().absolutePath());
    return dialog.selectedFiles().value(0);
}

// ---- Save Plot Data

void VMenuFile::SaveDatasets()
{
    if (IsContourLayerType2D(ActiveLayerType())) {
        ExportContour();
    } else {
        SavePlotDataFile();
    }
}

void VMenuFile::SavePlotDataFile()
{
    DlgSaveData dialog(GetGraph(), "DlgSaveData", true);
    if (RunPlotDialog(dialog) != QDialog::Accepted || dialog.GetChosenPlots().isEmpty()) {
        return;
    }
    const QString path =
        AskSaveFileName(QStringLiteral("Plot Data (*.vpd)"), QStringLiteral(".vpd"), QStringLiteral("Save Plot Data"));
    if (!path.isEmpty()) {
        WritePlotDataFile(path, dialog.GetChosenPlots(), VGLGraphWidget::GetApplicationName(), GetGraph());
    }
}

void VMenuFile::ExportContour()
{
    const auto* plot = qobject_cast<VContourPlot*>(GetGraph()->GetActiveLayer()->GetFirstPlot());
    if (plot == nullptr) {
        return;
    }
    FileDialogSave dialog(GetGraph()->GetDirectory(), ContourExportFilter(), GetGraph(), "Save data dialog", true);
    dialog.setWindowTitle(QStringLiteral("Save Dataset"));
    if (RunPlotDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty()) {
        return;
    }
    const ContourExportFormat format = ContourExportFormatOfFilter(dialog.selectedNameFilter());
    const QString selected = dialog.selectedFiles().value(0);
    const QString path = WithContourExportExtension(selected, format);
    if (path != selected && QFileInfo::exists(path) && !AskOverwriteFile(this, path)) {
        return;
    }
    GetGraph()->SetDirectory(QFileInfo(path).absolutePath());
    WriteContourExport(path, *plot, format, GetGraph());
}

// ---- Export Graph Image

void VMenuFile::ExportGraphImage()
{
    const QStringList filters = ImageFilters();
    FileDialogSave dialog(QString(), filters.join(QStringLiteral(";;")), GetGraph(), "filedialog", true);
    dialog.setWindowTitle(QStringLiteral("Export to picture"));
    dialog.selectNameFilter(filters.value(VGLGraphWidget::GetImageFormatIndex()));
    if (RunPlotDialog(dialog) != QDialog::Accepted) {
        return;
    }
    QApplication::processEvents();
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    VGLGraphWidget::SetImageFormatIndex(index);
    if (index < 0) {
        ShowPlotMessage(QStringLiteral("Export failed.\nInternal error. Unexpected filter chosen.\n"), this);
        return;
    }
    const QString selected = dialog.selectedFiles().value(0);
    if (selected.isEmpty()) {
        return;
    }
    // A name typed with an image extension is written as typed, in the
    // format it names; any other name takes the chosen format's extension.
    QString path = selected;
    const ImageFormat* named = FormatNamedBy(path);
    const ImageFormat& format = named != nullptr ? *named : kImageFormats[index];
    if (named == nullptr) {
        path += QString::fromLatin1(format.extension);
        if (QFileInfo::exists(path) && !AskOverwriteFile(this, path)) {
            return;
        }
    }
    const std::optional<QByteArray> picture = EncodedPicture(GetGraph()->GraphPicture(), format.format);
    if (!picture) {
        ShowPlotMessage(QStringLiteral("Export failed.\n\nThe '") + QString::fromLatin1(format.format) +
                            QStringLiteral("' format may not be supported on your system.\n") +
                            QStringLiteral("Possible causes include licensing restrictions and\n") +
                            QStringLiteral("system options."),
                        this);
        return;
    }
    if (const QString failure = WriteWholeFile(path, *picture); !failure.isEmpty()) {
        ShowPlotMessage(failure, this);
    }
}

// ---- Save as Template

void VMenuFile::SaveTemplate()
{
    if (templateDialog_ == nullptr) {
        templateDialog_ = new DlgSaveTemplate(GetGraph(), "template options", true);
    }
    templateDialog_->SetHelpPage(templateHelpPage_);
    templateDialog_->Refresh();
    if (RunPlotDialog(*templateDialog_) != QDialog::Accepted) {
        return;
    }
    QString folder;
    switch (templateDialog_->GetSaveAsChoice()) {
    case DlgSaveTemplate::ApplicationTemplate:
        folder = templateDialog_->GetApplicationTemplateFolder();
        break;
    case DlgSaveTemplate::GlobalTemplate:
        folder = QDir::homePath();
        break;
    default:
        folder = templateDialog_->GetDirectory();
        break;
    }
    QString path = QDir::cleanPath(folder + QDir::separator() + templateDialog_->GetFileName());
    if (QFileInfo(path).suffix() != QLatin1String("vgt")) {
        path += QStringLiteral(".vgt");
    }
    if (QFileInfo::exists(path) &&
        !AskPlotYes(GetGraph(), tr("Overwrite Template File?"),
                    tr("The file %1 already exists.\nDo you want to overwrite it?").arg(path),
                    QMessageBox::Yes | QMessageBox::No)) {
        return;
    }
    // The application's template folder is made on its first use.
    QDir().mkpath(folder);
    VPTemplate graphTemplate;
    if (graphTemplate.Save(path, GetGraph(), templateDialog_->GetOptionIds())) {
        emit TemplateSaved(path);
    }
}

// ---- Import Data

void VMenuFile::ImportData()
{
    ImportData(QString());
}

void VMenuFile::ImportData(const QString& caption)
{
    const QString path =
        AskOpenFileName(importFilter_, caption.isEmpty() ? QStringLiteral("Import Data") : caption);
    if (path.isEmpty()) {
        importResult_ = 0;
        return;
    }
    ImportFile(path);
}

void VMenuFile::ImportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowPlotMessage(QStringLiteral("Unable to open file ") + path, GetGraph());
        return;
    }
    const QFileInfo info(QFileInfo(path).absoluteFilePath());
    const QString directory = info.absolutePath();
    importResult_ = 0;
    auto reading = std::make_unique<DlgReadingBase>(GetGraph(), nullptr, true,
                                                    Qt::Dialog | Qt::CustomizeWindowHint);
    reading->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Latin1);
    const QList<DataSet*> sets = ImportTextTables(stream, directory, info.fileName(), GetGraph());
    reading.reset();
    if (sets.isEmpty()) {
        ShowPlotMessage(QStringLiteral("No recognizable data in ") + directory, GetGraph());
    } else {
        importResult_ = 1;
        if (showDataSetsAfterImport_) {
            GetGraph()->GetMenuView()->ShowDatasets();
        }
    }
    QApplication::restoreOverrideCursor();
}
