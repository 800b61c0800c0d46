/*
 * Builds the frame of a line-out window: an empty central grid, the actions, a tool bar and menus,
 * with the actions wired to slots. The slot bodies here only log a warning; the connections name
 * virtual members, so a trigger reaches the override in a derived class such as VLineoutWindow.
 * The constructor first makes the actions, then places them, then gives them their texts and
 * connects them last. Each object made here hangs below the window in Qt's parent tree and is
 * deleted with it.
 */
#include "plot/lineout_window_base.h"

#include "plot/tool_bar_pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr int kLayoutMargin = 3;
constexpr int kLayoutSpacing = 2;
// A lower bound for the first size, not a fixed size; see the resize in the constructor.
constexpr QSize kStartSize(589, 493);

// Logs and changes nothing else. The signature fills the %s, so "DoZoomOut()" gives
// "VLineoutWindowBase::DoZoomOut(): Not implemented yet".
void NotImplemented(const char* signature)
{
    qWarning("VLineoutWindowBase::%s: Not implemented yet", signature);
}

// The action starts unchecked. The parent matters beyond ownership: with a QActionGroup as parent,
// Qt also puts the action into that group.
QAction* ToggleAction(QObject* parent)
{
    auto* action = new QAction(parent);
    action->setCheckable(true);
    return action;
}

}  // namespace

VLineoutWindowBase::VLineoutWindowBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // A null name falls back to the class name; a given one is read as Latin-1, so UTF-8 text
    // beyond ASCII would come out garbled.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("VLineoutWindowBase"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("qt_central_widget"));
    setCentralWidget(central);
    VLineoutWindowBaseLayout = new QGridLayout(central);
    VLineoutWindowBaseLayout->setObjectName(QStringLiteral("VLineoutWindowBaseLayout"));
    VLineoutWindowBaseLayout->setContentsMargins(kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin);
    VLineoutWindowBaseLayout->setSpacing(kLayoutSpacing);
    // The order counts: the tool bar and menus take the actions made first, and languageChange
    // writes through the pointers both steps set. Connecting last keeps the setup from calling any
    // slot.
    CreateActions();
    CreateToolBarAndMenus();
    languageChange();
    Connect();
    // Lets the window take the keyboard focus by click as well as by Tab, so that key presses can
    // reach its keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Takes the larger value in each direction: a minimum hint of 200 x 600 would give 589 x 600.
    // It comes after the bars and texts because they count in the hint.
    resize(minimumSizeHint().expandedTo(kStartSize));
}

// Makes the actions with names and icons but without texts, which languageChange supplies. The
// four mode actions belong to an exclusive group; the three view actions toggle independently of
// each other.
void VLineoutWindowBase::CreateActions()
{
    // Hands the action back so that making and naming it fit in one expression; findChild can look
    // it up by that name.
    const auto named = [](QAction* action, const char* objectName) {
        action->setObjectName(QString::fromLatin1(objectName));
        return action;
    };
    m_helpContentsAction = named(new QAction(this), "m_helpContentsAction");
    m_helpAboutAction = named(new QAction(this), "m_helpAboutAction");
    m_rescaleXAction = named(new QAction(MakeToolIcon(ToolPicture::RescaleX), QString(), this), "m_rescaleXAction");
    m_rescaleYAction = named(new QAction(MakeToolIcon(ToolPicture::RescaleY), QString(), this), "m_rescaleYAction");
    m_rescaleAllAction =
        named(new QAction(MakeToolIcon(ToolPicture::RescaleAll), QString(), this), "m_rescaleAllAction");
    m_zoomOutAction = named(new QAction(MakeToolIcon(ToolPicture::ZoomOut), QString(), this), "m_zoomOutAction");
    m_fileCloseAction = named(new QAction(this), "m_fileCloseAction");
    m_viewContourPlot = named(ToggleAction(this), "m_viewContourPlot");
    m_viewHorizLineout = named(ToggleAction(this), "m_viewHorizLineout");
    m_viewVertLineout = named(ToggleAction(this), "m_viewVertLineout");
    m_editXTitle = named(new QAction(this), "m_editXTitle");
    m_editYTitle = named(new QAction(this), "m_editYTitle");
    m_actionGroup = new QActionGroup(this);
    m_actionGroup->setObjectName(QStringLiteral("m_actionGroup"));
    // At most one mode is checked at a time, and clicking the checked one does not uncheck it.
    m_actionGroup->setExclusive(true);
    m_dataAction = named(ToggleAction(m_actionGroup), "m_dataAction");
    m_selectAction = named(ToggleAction(m_actionGroup), "m_selectAction");
    m_lineoutAction = named(ToggleAction(m_actionGroup), "m_lineoutAction");
    m_zoomInAction = named(ToggleAction(m_actionGroup), "m_zoomInAction");
    m_dataAction->setIcon(MakeToolIcon(ToolPicture::DataCrossHairs));
    m_selectAction->setIcon(MakeToolIcon(ToolPicture::Select));
    m_lineoutAction->setIcon(MakeToolIcon(ToolPicture::LineOut));
    m_zoomInAction->setIcon(MakeToolIcon(ToolPicture::ZoomIn));
    // The group already holds these through their parent; adding an action again makes no second
    // entry.
    for (QAction* action : {m_dataAction, m_selectAction, m_lineoutAction, m_zoomInAction}) {
        m_actionGroup->addAction(action);
    }
    // Marks the starting mode only. A group's triggered signal does not follow setChecked, so
    // SelectAction is not called and a derived class has to put its graphs into the mode itself.
    m_selectAction->setChecked(true);
}

// The order of the calls is the order on screen. Needs the actions from CreateActions; titles and
// the label's text come from languageChange.
void VLineoutWindowBase::CreateToolBarAndMenus()
{
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    addToolBar(Qt::TopToolBarArea, Toolbar);
    Toolbar->addAction(m_selectAction);
    Toolbar->addSeparator();
    Toolbar->addAction(m_zoomInAction);
    Toolbar->addAction(m_zoomOutAction);
    Toolbar->addSeparator();
    Toolbar->addAction(m_rescaleXAction);
    Toolbar->addAction(m_rescaleYAction);
    Toolbar->addAction(m_rescaleAllAction);
    Toolbar->addSeparator();
    Toolbar->addAction(m_dataAction);
    textLabel1 = new QLabel(Toolbar);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    // A widget in a tool bar is shown or hidden through the action returned here; calling hide()
    // on the label itself does not work.
    textLabel1Action = Toolbar->addWidget(textLabel1);
    Toolbar->addAction(m_lineoutAction);

    fileMenu = menuBar()->addMenu(QString());
    fileMenu->addAction(m_fileCloseAction);
    // By default QMenu draws neighbouring separators as one and hides those at a menu's end, so
    // this menu shows just its close entry.
    fileMenu->addSeparator();
    fileMenu->addSeparator();
    viewMenu = menuBar()->addMenu(QString());
    viewMenu->addAction(m_viewContourPlot);
    viewMenu->addAction(m_viewHorizLineout);
    viewMenu->addAction(m_viewVertLineout);
    viewMenu->addSeparator();
    viewMenu->addSeparator();
    helpMenu = menuBar()->addMenu(QString());
    helpMenu->addAction(m_helpContentsAction);
    helpMenu->addSeparator();
    helpMenu->addAction(m_helpAboutAction);
    // The form makes a status bar; the window shows none.
    delete statusBar();
}

// Sets texts only and creates nothing, so it can run again after a change of translator. It also
// resets the window title, dropping whatever was appended to it. The literals are the translation
// keys: editing one loses its translation until the catalogues follow.
void VLineoutWindowBase::languageChange()
{
    setWindowTitle(tr("Line Outs - "));
    // The icon text is for tool buttons, the menu text for menus, where "&" marks the shortcut
    // letter: "Manual" against "&Manual...". Without its own icon text, an action would derive one
    // from the menu text.
    const auto texts = [](QAction* action, const QString& text, const QString& menuText, const QString& tip) {
        action->setIconText(text);
        action->setText(menuText);
        action->setToolTip(tip);
        action->setStatusTip(tip);
    };
    texts(m_helpContentsAction, tr("Manual"), tr("&Manual..."), tr("Manual"));
    texts(m_helpAboutAction, tr("About"), tr("&About"), tr("About"));
    texts(m_rescaleXAction, tr("Action_5"), tr("Action_5"), tr("Rescale X Axis"));
    texts(m_rescaleYAction, tr("Action_6"), tr("Action_6"), tr("Rescale Y Axis"));
    texts(m_rescaleAllAction, tr("Action_7"), tr("Action_7"), tr("Rescale All"));
    texts(m_zoomOutAction, tr("Action_9"), tr("Action_9"), tr("Zoom Out"));
    texts(m_fileCloseAction, tr("Action_13"), tr("&Close"), tr("Close Window"));
    texts(m_viewContourPlot, tr("Action"), tr("Contour Plot"), tr("View Contour Plot"));
    texts(m_viewHorizLineout, tr("Action"), tr("Horizontal Line Out"), tr("View Horzontal Line Out"));
    texts(m_viewVertLineout, tr("Action"), tr("Vertical Line Out"), tr("View Vertical Line Out"));
    texts(m_editXTitle, tr("Action"), tr("Edit X Title"), tr("Action"));
    texts(m_editYTitle, tr("Action"), tr("Edit Y Title"), tr("Action"));
    texts(m_dataAction, tr("Data"), tr("Data"), tr("Data"));
    texts(m_selectAction, tr("Select"), tr("Select"), tr("Select"));
    texts(m_lineoutAction, tr("Line Outs"), tr("Line Outs"), tr("Line Outs"));
    texts(m_zoomInAction, tr("Zoom In"), tr("Zoom In"), tr("Zoom In"));
    Toolbar->setWindowTitle(tr("Toolbar_2"));
    textLabel1->setText(tr("values"));
    fileMenu->setTitle(tr("&File"));
    viewMenu->setTitle(tr("View"));
    helpMenu->setTitle(tr("&Help"));
}

// Must run once only, since a second run would double each connection and call the slots twice per
// trigger.
void VLineoutWindowBase::Connect()
{
    connect(m_helpContentsAction, &QAction::triggered, this, &VLineoutWindowBase::helpContents);
    connect(m_helpAboutAction, &QAction::triggered, this, &VLineoutWindowBase::helpAbout);
    connect(m_rescaleXAction, &QAction::triggered, this, &VLineoutWindowBase::DoRescaleX);
    connect(m_rescaleYAction, &QAction::triggered, this, &VLineoutWindowBase::DoRescaleY);
    connect(m_rescaleAllAction, &QAction::triggered, this, &VLineoutWindowBase::DoRescaleAll);
    connect(m_zoomOutAction, &QAction::triggered, this, &VLineoutWindowBase::DoZoomOut);
    // close() hides the window; it would delete it only with Qt::WA_DeleteOnClose, which is not
    // set here.
    connect(m_fileCloseAction, &QAction::triggered, this, &QWidget::close);
    // The view actions use toggled, so setChecked from code also calls the slot, but only when the
    // state really changes. Checking an action that is already checked calls nothing.
    connect(m_viewContourPlot, &QAction::toggled, this, &VLineoutWindowBase::DoViewContour);
    connect(m_viewHorizLineout, &QAction::toggled, this, &VLineoutWindowBase::DoViewHLineout);
    connect(m_viewVertLineout, &QAction::toggled, this, &VLineoutWindowBase::DoViewVLineout);
    connect(m_editXTitle, &QAction::triggered, this, &VLineoutWindowBase::DoEditXTitle);
    connect(m_editYTitle, &QAction::triggered, this, &VLineoutWindowBase::DoEditYTitle);
    // One connection serves the four modes. It fires on user triggers, also when the mode clicked
    // is already the current one, so the slot must bear repeats.
    connect(m_actionGroup, &QActionGroup::triggered, this, &VLineoutWindowBase::SelectAction);
}

void VLineoutWindowBase::helpContents()
{
    NotImplemented("helpContents()");
}

void VLineoutWindowBase::helpAbout()
{
    NotImplemented("helpAbout()");
}

void VLineoutWindowBase::DoZoomOut()
{
    NotImplemented("DoZoomOut()");
}

void VLineoutWindowBase::DoRescaleX()
{
    NotImplemented("DoRescaleX()");
}

void VLineoutWindowBase::DoRescaleY()
{
    NotImplemented("DoRescaleY()");
}

void VLineoutWindowBase::DoRescaleAll()
{
    NotImplemented("DoRescaleAll()");
}

// Connect ties no action to the four move slots; a derived class calls or connects them itself,
// for example from its buttons and arrow keys.
void VLineoutWindowBase::DoMoveUp()
{
    NotImplemented("DoMoveUp()");
}

void VLineoutWindowBase::DoMoveDown()
{
    NotImplemented("DoMoveDown()");
}

void VLineoutWindowBase::DoMoveRight()
{
    NotImplemented("DoMoveRight()");
}

void VLineoutWindowBase::DoMoveLeft()
{
    NotImplemented("DoMoveLeft()");
}

// The argument is the action's new checked state: true to show, false to hide.
void VLineoutWindowBase::DoViewContour(bool)
{
    NotImplemented("DoViewContour(bool)");
}

void VLineoutWindowBase::DoViewHLineout(bool)
{
    NotImplemented("DoViewHLineout(bool)");
}

void VLineoutWindowBase::DoViewVLineout(bool)
{
    NotImplemented("DoViewVLineout(bool)");
}

void VLineoutWindowBase::DoEditXTitle()
{
    NotImplemented("DoEditXTitle()");
}

void VLineoutWindowBase::DoEditYTitle()
{
    NotImplemented("DoEditYTitle()");
}

void VLineoutWindowBase::DoEditAxesProperties()
{
    NotImplemented("DoEditAxesProperties()");
}

// Receives the triggered action, one of the group's four, whose check mark is already updated by
// then.
void VLineoutWindowBase::SelectAction(QAction*)
{
    NotImplemented("SelectAction(QAction*)");
}
