/*
 * Shows help pages in a text browser and keeps a history and bookmarks across sessions. The
 * constructor reads both lists from files and builds the menus from them; the destructor writes
 * them back from historyMap_ and bookmarkMap_. Whichever way a page is reached, the browser's
 * sourceChanged signal records it in shownSource_ and calls textChanged, which updates the title,
 * the path box and the history. Printing paints a copy of the shown document page by page.
 */
#include "plot/help_window.h"

#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/help_list_file.h"
#include "plot/plot_message.h"
#include "plot/print_job.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtDebug>

namespace {

constexpr qsizetype kKeptHistoryEntries = 20;

// Empty until SetPrinterSetup fills it; print uses the dialog in that case.
VHelpWindow::PrinterSetup& PrinterSetupRunner()
{
    static VHelpWindow::PrinterSetup setup;
    return setup;
}

std::unique_ptr<QPrinter> SetUpPrinterWithDialog(QWidget* parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    // With the full page as the painting area, the inch left by PaintPages counts from the paper's
    // edge.
    printer->setFullPage(true);
    QPrintDialog dialog(printer.get(), parent);
    if (RunPlotDialog(dialog) != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}

// The document on pages of the device, one inch in from every side, the
// page number below each page's body; false when no painter could start.
bool PaintPages(const QTextDocument& source, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    if (!painter.isActive()) {
        return false;
    }
    // Logical dots per inch are the pixels of one inch: at 96, a page of 800 by 1000 has a body of
    // 608 by 808.
    const int marginX = device.logicalDpiX();
    const int marginY = device.logicalDpiY();
    const QRect body(marginX, marginY, device.width() - 2 * marginX, device.height() - 2 * marginY);
    // The clone takes on the device's metrics and page size, so the document shown in the browser
    // keeps its own layout.
    std::unique_ptr<QTextDocument> document(source.clone());
    document->documentLayout()->setPaintDevice(&device);
    document->setPageSize(QSizeF(body.width(), body.height()));
    const QFontMetrics metrics(painter.font());
    const double textHeight = document->size().height();
    for (int page = 1;; ++page) {
        const double top = (page - 1) * static_cast<double>(body.height());
        painter.save();
        // Shifts the text up by the pages already done; the restore below lets the page number be
        // drawn in page coordinates. With a body 808 high, page 2 shows the text from 808 on.
        painter.translate(body.left(), body.top() - top);
        document->drawContents(&painter, QRectF(0, top, body.width(), body.height()));
        painter.restore();
        const QRect numberBox(body.left(), body.bottom() + 5, body.width(), metrics.height());
        painter.drawText(numberBox, Qt::AlignRight | Qt::AlignTop, QString::number(page));
        // Tested before newPage, so no blank page follows the last. A text 1700 high on bodies of
        // 808 ends on page 3, as 1616 falls short of it and 2424 does not; an empty document still
        // gives one page.
        if (top + body.height() >= textHeight) {
            return true;
        }
        device.newPage();
    }
}

QIcon IconFromFile(const QString& fileName)
{
    const QPixmap pixmap(fileName);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Called on the way out of the window's destructor, so a failed write is only logged.
void WriteListFile(const QString& path, const QStringList& list)
{
    if (QString failure; !WriteHelpListFile(path, list, &failure)) {
        qWarning().noquote() << "Help viewer:" << failure;
    }
}

// The map runs by rising id, and ids are handed out in rising order, so the pages come out in the
// order they were added.
QStringList PagesInIdOrder(const std::map<int, QString>& items)
{
    QStringList pages;
    for (const auto& [id, page] : items) {
        pages.append(page);
    }
    return pages;
}

}  // namespace

VHelpWindow::VHelpWindow(const QString& home, const QString& path, QWidget* parent,
                         const char* name)
    : QMainWindow(parent)
{
    // Closing the window deletes it, so it must be created with new; its deletion in turn saves
    // the lists.
    setAttribute(Qt::WA_DeleteOnClose);
    if (name != nullptr) {
        setObjectName(QString::fromLatin1(name));
    }
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        setWindowIcon(*icon);
    }
    // The order matters: CreateMenus needs the lists read and browser_ made, and CreateToolBar
    // connects to browser_ as well.
    ReadListFiles();
    CreateBrowser(home, path);
    CreateMenus();
    CreateToolBar();
    // The home page was loaded while pathCombo_ was still null, so textChanged returned early. It
    // is entered in the box here and does not join the history.
    pathCombo_->insertItem(0, home);
    pathCombo_->setCurrentIndex(0);
    browser_->setFocus();
}

VHelpWindow::~VHelpWindow()
{
    WriteListFiles();
}

void VHelpWindow::SetPrinterSetup(PrinterSetup setup)
{
    PrinterSetupRunner() = std::move(setup);
}

QString VHelpWindow::HistoryFilePath()
{
    return QDir::currentPath() + QStringLiteral("/.history");
}

QString VHelpWindow::BookmarkFilePath()
{
    return QDir::currentPath() + QStringLiteral("/.bookmarks");
}

void VHelpWindow::ReadListFiles()
{
    history_ = ReadHelpListFile(HistoryFilePath());
    // New pages are added at the end, so the oldest go first: of 25 entries the first five are
    // dropped. The limit acts on reading only, so a session may save more.
    while (history_.size() > kKeptHistoryEntries) {
        history_.removeFirst();
    }
    bookmarks_ = ReadHelpListFile(BookmarkFilePath());
}

void VHelpWindow::WriteListFiles() const
{
    // The maps hold the entries read at the start and those added since. Only pages are saved, so
    // a bookmark's caption is lost and its menu entry shows the page itself in the next window.
    WriteListFile(HistoryFilePath(), PagesInIdOrder(historyMap_));
    WriteListFile(BookmarkFilePath(), PagesInIdOrder(bookmarkMap_));
}

void VHelpWindow::CreateBrowser(const QString& home, const QString& path)
{
    browser_ = new QTextBrowser(this);
    browser_->setSearchPaths({path});
    browser_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The text changes before the browser knows its new source, and even
    // when it announces the source its own source() still names the last
    // page: the window keeps the announced one.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        shownSource_ = source;
        textChanged();
    });
    setCentralWidget(browser_);
    if (!home.isEmpty()) {
        // Loaded after the connection above is made, so shownSource_ learns of the first page too.
        ShowPage(home);
    }
    connect(browser_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { statusBar()->showMessage(link.toString()); });
    resize(640, 700);
}

void VHelpWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New Window"), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                    &VHelpWindow::newWindow);
    file->addAction(tr("&Open File"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    &VHelpWindow::openFile);
    file->addAction(tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &VHelpWindow::print);
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);
    file->addAction(tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), qApp,
                    &QApplication::closeAllWindows);

    QMenu* go = menuBar()->addMenu(tr("&Go"));
    backwardAction_ = go->addAction(IconFromFile(QStringLiteral("back.xpm")), tr("&Backward"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Left), browser_,
                                    &QTextBrowser::backward);
    forwardAction_ = go->addAction(IconFromFile(QStringLiteral("forward.xpm")), tr("&Forward"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Right), browser_,
                                   &QTextBrowser::forward);
    go->addAction(IconFromFile(QStringLiteral("home.xpm")), tr("&Home"), browser_,
                  &QTextBrowser::home);
    backwardAction_->setEnabled(false);
    forwardAction_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, this, &VHelpWindow::setBackwardAvailable);
    connect(browser_, &QTextBrowser::forwardAvailable, this, &VHelpWindow::setForwardAvailable);

    historyMenu_ = menuBar()->addMenu(tr("History"));
    for (const QString& page : history_) {
        AddHistoryItem(page);
    }
    bookmarkMenu_ = menuBar()->addMenu(tr("Bookmarks"));
    bookmarkMenu_->addAction(tr("Add Bookmark"), this, &VHelpWindow::addBookmark);
    bookmarkMenu_->addSeparator();
    for (const QString& page : bookmarks_) {
        AddBookmarkItem(page, page);
    }

    menuBar()->addSeparator();
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About ..."), this, &VHelpWindow::about);
    help->addAction(tr("About &Qt ..."), this, &VHelpWindow::aboutQt);
}

void VHelpWindow::CreateToolBar()
{
    QToolBar* toolBar = addToolBar(tr("Toolbar"));
    toolBar->setObjectName(QStringLiteral("Toolbar"));
    toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    auto addButton = [&](const QString& iconFile, const QString& label, auto navigate) {
        auto* button = new QToolButton(toolBar);
        button->setIcon(IconFromFile(iconFile));
        button->setText(label);
        button->setToolTip(label);
        button->setObjectName(label);
        connect(button, &QToolButton::clicked, browser_, navigate);
        toolBar->addWidget(button);
        return button;
    };
    QToolButton* backward = addButton(QStringLiteral("back.xpm"), tr("Backward"),
                                      &QTextBrowser::backward);
    QToolButton* forward = addButton(QStringLiteral("forward.xpm"), tr("Forward"),
                                     &QTextBrowser::forward);
    addButton(QStringLiteral("home.xpm"), tr("Home"), &QTextBrowser::home);
    backward->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, backward, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    toolBar->addSeparator();

    pathCombo_ = new QComboBox(toolBar);
    pathCombo_->setObjectName(QStringLiteral("pathCombo"));
    pathCombo_->setEditable(true);
    pathCombo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textActivated comes only from the user's choice, so setCurrentIndex in textChanged does not
    // load the page again.
    connect(pathCombo_, &QComboBox::textActivated, this, &VHelpWindow::pathSelected);
    toolBar->addWidget(pathCombo_);
}

// The action carries the id, and histChosen looks the page up by it. Bookmarks draw on the same
// counter, so an id belongs to one map only.
void VHelpWindow::AddHistoryItem(const QString& page)
{
    const int id = nextItemId_++;
    historyMenu_->addAction(page, this, [this, id] { histChosen(id); });
    historyMap_[id] = page;
}

void VHelpWindow::AddBookmarkItem(const QString& caption, const QString& page)
{
    const int id = nextItemId_++;
    bookmarkMenu_->addAction(caption, this, [this, id] { bookmChosen(id); });
    bookmarkMap_[id] = page;
}

// A local page gives its plain path without the fragment, so moving to another place inside a page
// adds no new entry to the path box or the history.
QString VHelpWindow::Context() const
{
    return shownSource_.isLocalFile() ? shownSource_.toLocalFile() : shownSource_.toString();
}

void VHelpWindow::ShowPage(const QString& page)
{
    // The text is taken as a path and not parsed as a URL, so a # or % in a file name stands for
    // itself.
    browser_->setSource(QUrl::fromLocalFile(page));
}

void VHelpWindow::setBackwardAvailable(bool available)
{
    backwardAction_->setEnabled(available);
}

void VHelpWindow::setForwardAvailable(bool available)
{
    forwardAction_->setEnabled(available);
}

void VHelpWindow::textChanged()
{
    const QString title = browser_->document()->metaInformation(QTextDocument::DocumentTitle);
    setWindowTitle(tr("Help viewer - ") + (title.isEmpty() ? Context() : title));
    const QString page = Context();
    if (page.isEmpty() || pathCombo_ == nullptr) {
        return;
    }
    // A page already in the box is only selected; a new one goes on top and into the history. Case
    // counts, so A.html and a.html are two pages.
    const int index = pathCombo_->findText(page, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        pathCombo_->setCurrentIndex(index);
    } else {
        pathCombo_->insertItem(0, page);
        pathCombo_->setCurrentIndex(0);
        AddHistoryItem(page);
    }
}

// The About items are present but show nothing.
void VHelpWindow::about() {}

void VHelpWindow::aboutQt() {}

void VHelpWindow::openFile()
{
    QFileDialog dialog(this, QStringLiteral("Open File"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString file = RunPlotFileDialog(dialog);
    if (!file.isEmpty()) {
        ShowPage(file);
    }
}

void VHelpWindow::newWindow()
{
    // Without a parent, the new window stays open when this one closes.
    auto* window = new VHelpWindow(Context(), QStringLiteral("helpbrowser"), nullptr, nullptr);
    window->show();
}

void VHelpWindow::print()
{
    std::unique_ptr<QPrinter> printer =
        PrinterSetupRunner() ? PrinterSetupRunner()(this) : SetUpPrinterWithDialog(this);
    if (!printer) {
        return;
    }
    // Declared after the printer it works on, so it is destroyed first.
    PrintJob job(*printer);
    QPagedPaintDevice* device = job.Device();
    // With no device the painting is skipped but Finish still runs, and a failure there is shown
    // to the user.
    if (device != nullptr && !PaintPages(*browser_->document(), *device)) {
        return;
    }
    if (!job.Finish()) {
        ShowPlotMessage(job.Failure(), this);
    }
}

void VHelpWindow::pathSelected(const QString& path)
{
    ShowPage(path);
    // An editable combo box enters typed text itself before this runs, so textChanged finds the
    // page there and adds no history entry. This search leads to one being added, without doubling
    // an entry that exists.
    for (const auto& [id, page] : historyMap_) {
        if (page == path) {
            return;
        }
    }
    AddHistoryItem(path);
}

void VHelpWindow::histChosen(int id)
{
    if (const auto item = historyMap_.find(id); item != historyMap_.end()) {
        ShowPage(item->second);
    }
}

void VHelpWindow::bookmChosen(int id)
{
    if (const auto item = bookmarkMap_.find(id); item != bookmarkMap_.end()) {
        ShowPage(item->second);
    }
}

void VHelpWindow::addBookmark()
{
    // The caption is the window title as it stands, prefix included, while the page is kept apart
    // for opening it later.
    AddBookmarkItem(windowTitle(), Context());
}
