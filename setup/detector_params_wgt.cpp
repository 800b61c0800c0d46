/*
 * Builds a form of four tabs above a row of help, back and next buttons. The constructor keeps a
 * fixed order: the Build methods create the widgets and store them in members, languageChange()
 * then gives them texts and combo box items, and SetTabOrder() and Connect() finally link what the
 * members point to. Because each later step reads those members, none of them can move ahead of
 * the building. User actions end in the slots at the bottom, whose bodies here only report their
 * own names through ReportNotImplemented().
 */
#include "setup/detector_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the object name when the caller gives none and as the class name in the slots'
// reports.
constexpr const char* kForm = "DetectorParamsWgt";
// The portion buttons draw the part of the image they stand for: a whole
// square, halves and quadrants of it.
constexpr int kWholeSide = 44;
// Two parts laid together without spacing measure 40 pixels, close to the 44 of the whole square.
// A half is 20 by 44 or 44 by 20, a quadrant 20 by 20.
constexpr int kPartSide = 20;

// The fixed size keeps the layouts from stretching the button, since its proportions are what
// tells the user which part it stands for. With autoFillBackground on, Qt fills the background
// from the button's palette before the button paints itself.
QPushButton* MakeFaceButton(QWidget* parent, const char* name, int width, int height)
{
    QPushButton* button = Named(new QPushButton(parent), name);
    button->setFixedSize(width, height);
    button->setAutoFillBackground(true);
    return button;
}

// A label made without a text stays blank until languageChange() sets it and so needs a member to
// be reached by. Labels made with a text keep that text and are not touched again here.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    return Named(new QLabel(text, parent), name);
}

}  // namespace

// Building comes first, texts next and connections last, so nothing that happens while the form is
// put together, such as checking a radio button, can reach a slot.
DetectorParamsWgt::DetectorParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(620, 725);
    auto* column = new QVBoxLayout(this);
    tabWidget4 = Named(new QTabWidget(this), "tabWidget4");
    m_imagePlaneTab = BuildImagePlaneTab();
    // The group, buttons and list are passed as references to the members, which the call fills.
    // This lets one builder make both response tabs, and the members hold no usable widgets before
    // it has run.
    m_xrdTab = BuildResponseTab(groupBox11, "groupBox11", m_xrdAddButton, "m_xrdAddButton", m_xrdDeleteButton,
                                "m_xrdDeleteButton", m_xrdListView, "m_xrdListView");
    m_framingCameraTab = BuildResponseTab(groupBox11_2, "groupBox11_2", m_framingCameraAddButton,
                                          "m_framingCameraAddButton", m_framingCameraDeleteButton,
                                          "m_framingCameraDeleteButton", m_framingCameraListView,
                                          "m_framingCameraListView");
    m_elecDensityTab = BuildElecDensityTab();
    // The order of this list fixes the tab indexes 0 to 3. The titles are empty here because
    // languageChange() sets them by index, so a tab moved or inserted here must be moved there as
    // well.
    for (QWidget* tab : {m_imagePlaneTab, m_xrdTab, m_framingCameraTab, m_elecDensityTab})
        tabWidget4->addTab(tab, QString());
    column->addWidget(tabWidget4, 1);
    // Has to run before SetTabOrder(), which places the three page buttons in the keyboard chain.
    // The helper is given no name for the frame, so the object name is set afterwards.
    Frame19 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame19->setObjectName(QStringLiteral("Frame19"));
    column->addWidget(Frame19);
    languageChange();
    SetTabOrder();
    Connect();
}

// Stacks the four groups from top to bottom, each made by its own builder, which also stores the
// group in a member. All of them are created whatever projection is in use.
QWidget* DetectorParamsWgt::BuildImagePlaneTab()
{
    QWidget* tab = Named(new QWidget(tabWidget4), "m_imagePlaneTab");
    auto* column = new QVBoxLayout(tab);
    column->addWidget(BuildProjectionGroup(tab));
    column->addWidget(BuildPositionGroup(tab));
    column->addWidget(BuildImageGroup(tab));
    column->addWidget(BuildCrystalGroup(tab));
    // Takes up the spare height, so that the groups stay together at the top when the window
    // grows.
    column->addStretch();
    return tab;
}

// Lays out labels in column 0 and combo boxes in column 1. The combo boxes stay empty until
// languageChange() fills them, so no index can be selected before that.
QGroupBox* DetectorParamsWgt::BuildProjectionGroup(QWidget* tab)
{
    groupBox11_3 = Named(new QGroupBox(tab), "groupBox11_3");
    auto* grid = new QGridLayout(groupBox11_3);
    m_projLabel = MakeLabel(groupBox11_3, "m_projLabel");
    m_imagePlaneProjectionCombo = Named(new QComboBox(groupBox11_3), "m_imagePlaneProjectionCombo");
    m_vertLabel = MakeLabel(groupBox11_3, "m_vertLabel");
    m_imagePlaneVerticalCombo = Named(new QComboBox(groupBox11_3), "m_imagePlaneVerticalCombo");
    grid->addWidget(m_projLabel, 0, 0);
    grid->addWidget(m_imagePlaneProjectionCombo, 0, 1);
    grid->addWidget(m_vertLabel, 1, 0);
    grid->addWidget(m_imagePlaneVerticalCombo, 1, 1);
    // Column 2 holds nothing and takes the spare width, which keeps the combo boxes from being
    // stretched across the tab.
    grid->setColumnStretch(2, 1);
    return groupBox11_3;
}

// Builds the choice of coordinates and a table of two positions, three values each. The two radio
// buttons need no button group: Qt makes radio buttons with the same parent exclude each other,
// and this group box holds only these two. Another radio button with this parent would join the
// same choice.
QGroupBox* DetectorParamsWgt::BuildPositionGroup(QWidget* tab)
{
    ButtonGroup1 = Named(new QGroupBox(tab), "ButtonGroup1");
    auto* column = new QVBoxLayout(ButtonGroup1);
    auto* radios = new QHBoxLayout();
    m_cartesianOrientRadio = Named(new QRadioButton(ButtonGroup1), "m_cartesianOrientRadio");
    m_sphericalOrientRadio = Named(new QRadioButton(ButtonGroup1), "m_sphericalOrientRadio");
    // Agrees with the headings R, Theta and Phi that languageChange() sets. If the form were to
    // start as Cartesian, both places would have to change together.
    m_sphericalOrientRadio->setChecked(true);
    radios->addWidget(m_cartesianOrientRadio);
    radios->addWidget(m_sphericalOrientRadio);
    radios->addStretch();
    column->addLayout(radios);

    auto* grid = new QGridLayout();
    m_pos1_label = MakeLabel(ButtonGroup1, "m_pos1_label");
    m_pos2_label = MakeLabel(ButtonGroup1, "m_pos2_label");
    m_pos3_label = MakeLabel(ButtonGroup1, "m_pos3_label");
    m_detectorPosLabel = MakeLabel(ButtonGroup1, "m_detectorPosLabel");
    m_centerOfProjPosLabel = MakeLabel(ButtonGroup1, "m_centerOfProjPosLabel");
    m_detectorPos1Edit = Named(new QLineEdit(ButtonGroup1), "m_detectorPos1Edit");
    m_detectorPos2Edit = Named(new QLineEdit(ButtonGroup1), "m_detectorPos2Edit");
    m_detectorPos3Edit = Named(new QLineEdit(ButtonGroup1), "m_detectorPos3Edit");
    m_centerOfProjPos1Edit = Named(new QLineEdit(ButtonGroup1), "m_centerOfProjPos1Edit");
    m_centerOfProjPos2Edit = Named(new QLineEdit(ButtonGroup1), "m_centerOfProjPos2Edit");
    m_centerOfProjPos3Edit = Named(new QLineEdit(ButtonGroup1), "m_centerOfProjPos3Edit");
    // The three arrays share one index, the number of the value within a position, so a heading
    // and the two fields below it cannot drift apart. The order within each array is therefore
    // significant.
    QLabel* const columnLabels[] = {m_pos1_label, m_pos2_label, m_pos3_label};
    QLineEdit* const detector[] = {m_detectorPos1Edit, m_detectorPos2Edit, m_detectorPos3Edit};
    QLineEdit* const center[] = {m_centerOfProjPos1Edit, m_centerOfProjPos2Edit, m_centerOfProjPos3Edit};
    grid->addWidget(m_detectorPosLabel, 1, 0);
    grid->addWidget(m_centerOfProjPosLabel, 2, 0);
    // Row 0 holds the headings, row 1 the detector and row 2 the center of projection, while
    // column 0 is taken by the row labels. For i = 2, m_centerOfProjPos3Edit lands in row 2,
    // column 3.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(columnLabels[i], 0, i + 1);
        grid->addWidget(detector[i], 1, i + 1);
        grid->addWidget(center[i], 2, i + 1);
    }
    column->addLayout(grid);
    m_imagePlaneLabel = MakeLabel(ButtonGroup1, "m_imagePlaneLabel");
    column->addWidget(m_imagePlaneLabel);
    return ButtonGroup1;
}

// Combines the shape choice, a stack with one page for each shape, and the spectrum options that
// apply to both shapes and therefore stand outside the stack.
QGroupBox* DetectorParamsWgt::BuildImageGroup(QWidget* tab)
{
    m_tempBdCondGroupBox = Named(new QGroupBox(tab), "m_tempBdCondGroupBox");
    auto* column = new QVBoxLayout(m_tempBdCondGroupBox);

    m_imageShapeBtnGroup = Named(new QGroupBox(m_tempBdCondGroupBox), "m_imageShapeBtnGroup");
    auto* shapes = new QHBoxLayout(m_imageShapeBtnGroup);
    m_rectBtn = Named(new QRadioButton(m_imageShapeBtnGroup), "m_rectBtn");
    m_circleBtn = Named(new QRadioButton(m_imageShapeBtnGroup), "m_circleBtn");
    // The button group is no widget and takes no part in the layout; it exists to give the radio
    // buttons their ids. Ids 0 and 1 equal the stack indexes of the matching pages below, so an id
    // can be used directly as a page index. Keep both numberings in step.
    m_imageShapeButtons = new QButtonGroup(this);
    m_imageShapeButtons->addButton(m_rectBtn, 0);
    m_imageShapeButtons->addButton(m_circleBtn, 1);
    shapes->addWidget(m_rectBtn);
    shapes->addWidget(m_circleBtn);
    shapes->addStretch();
    column->addWidget(m_imageShapeBtnGroup);

    // The stack must exist before the two page builders run, because both take m_imageWgtStack as
    // the parent of their page.
    m_imageWgtStack = Named(new QStackedWidget(m_tempBdCondGroupBox), "m_imageWgtStack");
    m_rectImagePage = BuildRectanglePage();
    m_circluarDetWgtPage = BuildDiskPage();
    // The first page put into an empty stack becomes the current one, so the rectangle page is in
    // front at the start. Nothing in this method switches pages when a shape is clicked.
    m_imageWgtStack->insertWidget(0, m_rectImagePage);
    m_imageWgtStack->insertWidget(1, m_circluarDetWgtPage);
    column->addWidget(m_imageWgtStack);

    auto* resolution = new QHBoxLayout();
    textLabel1_2 = MakeLabel(m_tempBdCondGroupBox, "textLabel1_2");
    m_spatiallyResolveCombo = Named(new QComboBox(m_tempBdCondGroupBox), "m_spatiallyResolveCombo");
    resolution->addWidget(textLabel1_2);
    resolution->addWidget(m_spatiallyResolveCombo);
    resolution->addStretch();
    column->addLayout(resolution);
    m_spectrumPerLOSCheckBox = Named(new QCheckBox(m_tempBdCondGroupBox), "m_spectrumPerLOSCheckBox");
    column->addWidget(m_spectrumPerLOSCheckBox);
    return m_tempBdCondGroupBox;
}

// Arranges the fields as a table: headings in row 0, pixel counts in row 1, sizes in row 2 and the
// units in column 3. The labels have their texts written here and are not kept in members, so
// languageChange() does not reach them.
QWidget* DetectorParamsWgt::BuildRectanglePage()
{
    QWidget* page = Named(new QWidget(m_imageWgtStack), "m_rectImagePage");
    auto* row = new QHBoxLayout(page);
    auto* grid = new QGridLayout();
    grid->addWidget(MakeLabel(page, "textLabel3", QStringLiteral("Horizontal")), 0, 1);
    grid->addWidget(MakeLabel(page, "textLabel4", QStringLiteral("Vertical")), 0, 2);
    grid->addWidget(MakeLabel(page, "m_pixelCountLabel", QStringLiteral("Number of pixels:")), 1, 0);
    m_horizLOSCountEdit = Named(new QLineEdit(page), "m_horizLOSCountEdit");
    m_vertLOSCountEdit = Named(new QLineEdit(page), "m_vertLOSCountEdit");
    grid->addWidget(m_horizLOSCountEdit, 1, 1);
    grid->addWidget(m_vertLOSCountEdit, 1, 2);
    grid->addWidget(MakeLabel(page, "textLabel5", QStringLiteral("pixels")), 1, 3);
    grid->addWidget(MakeLabel(page, "m_sizeLabel", QStringLiteral("Total size:")), 2, 0);
    m_imageWidthEdit = Named(new QLineEdit(page), "m_imageWidthEdit");
    m_imageHeightEdit = Named(new QLineEdit(page), "m_imageHeightEdit");
    grid->addWidget(m_imageWidthEdit, 2, 1);
    grid->addWidget(m_imageHeightEdit, 2, 2);
    grid->addWidget(MakeLabel(page, "textLabel6", QStringLiteral("cm")), 2, 3);
    row->addLayout(grid);
    // As a child of this page, the block of portion buttons disappears together with it when the
    // disk page is shown, which has buttons of its own.
    row->addWidget(BuildPortionBlock(page));
    return page;
}

// Draws four pictures of the same image side by side: the whole, a left and right cut, a top and
// bottom cut, and the quadrants. A gap of 10 pixels separates the pictures, while the parts within
// one picture touch.
QWidget* DetectorParamsWgt::BuildPortionBlock(QWidget* page)
{
    QWidget* block = Named(new QWidget(page), "m_portionBlock");
    auto* column = new QVBoxLayout(block);
    textLabel2 = MakeLabel(block, "textLabel2");
    column->addWidget(textLabel2);
    auto* pictures = new QHBoxLayout();
    pictures->setSpacing(10);

    m_portionCompWholeButton = MakeFaceButton(block, "m_portionCompWholeButton", kWholeSide, kWholeSide);
    pictures->addWidget(m_portionCompWholeButton);

    auto* leftRight = new QHBoxLayout();
    // Without spacing the two halves read as one square cut down the middle. The same holds for
    // the vertical pair and the quadrants below.
    leftRight->setSpacing(0);
    m_portionCompHalfLeftButton = MakeFaceButton(block, "m_portionCompHalfLeftButton", kPartSide, kWholeSide);
    m_portionCompHalfRightButton = MakeFaceButton(block, "m_portionCompHalfRightButton", kPartSide, kWholeSide);
    leftRight->addWidget(m_portionCompHalfLeftButton);
    leftRight->addWidget(m_portionCompHalfRightButton);
    pictures->addLayout(leftRight);

    auto* topBottom = new QVBoxLayout();
    topBottom->setSpacing(0);
    m_portionCompHalfTopButton = MakeFaceButton(block, "m_portionCompHalfTopButton", kWholeSide, kPartSide);
    m_portionCompHalfBottomButton = MakeFaceButton(block, "m_portionCompHalfBottomButton", kWholeSide, kPartSide);
    topBottom->addWidget(m_portionCompHalfTopButton);
    topBottom->addWidget(m_portionCompHalfBottomButton);
    pictures->addLayout(topBottom);

    auto* quadrants = new QGridLayout();
    quadrants->setSpacing(0);
    m_portionCompQuadUpperLeftButton = MakeFaceButton(block, "m_portionCompQuadUpperLeftButton", kPartSide, kPartSide);
    m_portionCompQuadLowerLeftButton = MakeFaceButton(block, "m_portionCompQuadLowerLeftButton", kPartSide, kPartSide);
    m_portionCompQuadUpperRightButton =
        MakeFaceButton(block, "m_portionCompQuadUpperRightButton", kPartSide, kPartSide);
    m_portionCompQuadLowerRightButton =
        MakeFaceButton(block, "m_portionCompQuadLowerRightButton", kPartSide, kPartSide);
    // The cell of each button is the quadrant it stands for: row 0 is upper and row 1 lower,
    // column 0 left and column 1 right. The order of creation above is different, so the placing
    // must go by name.
    quadrants->addWidget(m_portionCompQuadUpperLeftButton, 0, 0);
    quadrants->addWidget(m_portionCompQuadUpperRightButton, 0, 1);
    quadrants->addWidget(m_portionCompQuadLowerLeftButton, 1, 0);
    quadrants->addWidget(m_portionCompQuadLowerRightButton, 1, 1);
    pictures->addLayout(quadrants);
    // Keeps the pictures together at the left instead of letting the row spread them out.
    pictures->addStretch();
    column->addLayout(pictures);
    return block;
}

// The counterpart of the rectangle page, with radial and angular counts and a single radius. As
// only one length is entered, its unit stands in column 2, directly below the angular count.
QWidget* DetectorParamsWgt::BuildDiskPage()
{
    QWidget* page = Named(new QWidget(m_imageWgtStack), "m_circluarDetWgtPage");
    auto* row = new QHBoxLayout(page);
    auto* grid = new QGridLayout();
    grid->addWidget(MakeLabel(page, "textLabel3_3", QStringLiteral("Radial")), 0, 1);
    grid->addWidget(MakeLabel(page, "textLabel4_3", QStringLiteral("Angular")), 0, 2);
    // Kept in a member, unlike the other labels of this page, because languageChange() gives it
    // its text.
    m_pixelCountLabel_2 = MakeLabel(page, "m_pixelCountLabel_2");
    grid->addWidget(m_pixelCountLabel_2, 1, 0);
    m_radialLOSCountEdit = Named(new QLineEdit(page), "m_radialLOSCountEdit");
    m_angleLOSCountEdit = Named(new QLineEdit(page), "m_angleLOSCountEdit");
    grid->addWidget(m_radialLOSCountEdit, 1, 1);
    grid->addWidget(m_angleLOSCountEdit, 1, 2);
    grid->addWidget(MakeLabel(page, "m_radiusLabel", QStringLiteral("Radius")), 2, 0);
    m_detectorRadiusEdit = Named(new QLineEdit(page), "m_detectorRadiusEdit");
    grid->addWidget(m_detectorRadiusEdit, 2, 1);
    grid->addWidget(MakeLabel(page, "textLabel6_2", QStringLiteral("cm")), 2, 2);
    row->addLayout(grid);

    m_circleTypeGroupBox = Named(new QGroupBox(page), "m_circleTypeGroupBox");
    auto* circles = new QHBoxLayout(m_circleTypeGroupBox);
    // Unlike the portion buttons, both faces have the full 44 by 44 size, so their proportions do
    // not tell them apart. Connect() joins each to its own slot.
    m_wholeCircleButton = MakeFaceButton(m_circleTypeGroupBox, "m_wholeCircleButton", kWholeSide, kWholeSide);
    m_symCircleButton = MakeFaceButton(m_circleTypeGroupBox, "m_symCircleButton", kWholeSide, kWholeSide);
    circles->addWidget(m_wholeCircleButton);
    circles->addWidget(m_symCircleButton);
    row->addWidget(m_circleTypeGroupBox);
    return page;
}

// Gives each numeric field a label before it and a unit after it. The group is created for every
// projection, and nothing here shows, hides or disables it.
QGroupBox* DetectorParamsWgt::BuildCrystalGroup(QWidget* tab)
{
    m_sphCrystalParamsGroupBox = Named(new QGroupBox(tab), "m_sphCrystalParamsGroupBox");
    auto* grid = new QGridLayout(m_sphCrystalParamsGroupBox);
    textLabel12 = MakeLabel(m_sphCrystalParamsGroupBox, "textLabel12");
    m_crystalDirectionComboBox = Named(new QComboBox(m_sphCrystalParamsGroupBox), "m_crystalDirectionComboBox");
    m_braggAngleTextLabel = MakeLabel(m_sphCrystalParamsGroupBox, "m_braggAngleTextLabel");
    m_braggAngleLineEdit = Named(new QLineEdit(m_sphCrystalParamsGroupBox), "m_braggAngleLineEdit");
    textLabel9_2 = MakeLabel(m_sphCrystalParamsGroupBox, "textLabel9_2");
    m_xtalRadiusTextLabel = MakeLabel(m_sphCrystalParamsGroupBox, "m_xtalRadiusTextLabel");
    m_crystalRadiusLineEdit = Named(new QLineEdit(m_sphCrystalParamsGroupBox), "m_crystalRadiusLineEdit");
    textLabel11 = MakeLabel(m_sphCrystalParamsGroupBox, "textLabel11");
    grid->addWidget(textLabel12, 0, 0);
    // Spans columns 1 and 2, since a combo box has no unit and can use the width of the unit
    // labels below it.
    grid->addWidget(m_crystalDirectionComboBox, 0, 1, 1, 2);
    grid->addWidget(m_braggAngleTextLabel, 1, 0);
    grid->addWidget(m_braggAngleLineEdit, 1, 1);
    grid->addWidget(textLabel9_2, 1, 2);
    grid->addWidget(m_xtalRadiusTextLabel, 2, 0);
    grid->addWidget(m_crystalRadiusLineEdit, 2, 1);
    grid->addWidget(textLabel11, 2, 2);
    grid->setColumnStretch(3, 1);
    return m_sphCrystalParamsGroupBox;
}

// Returns the new tab page and hands back the group, both buttons and the list through the
// reference parameters. The caller must pass a different set of members for each tab, because a
// second call with the same ones would overwrite the pointers to the first tab's widgets. Texts
// are left to languageChange().
QWidget* DetectorParamsWgt::BuildResponseTab(QGroupBox*& group, const char* groupName, QPushButton*& add,
                                             const char* addName, QPushButton*& remove, const char* removeName,
                                             QTreeWidget*& list, const char* listName)
{
    auto* tab = new QWidget(tabWidget4);
    auto* column = new QVBoxLayout(tab);
    // Assigned before the rest is made, since the layout, the buttons and the list below all use
    // `group` as their parent.
    group = Named(new QGroupBox(tab), groupName);
    auto* inner = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout();
    add = Named(new QPushButton(group), addName);
    remove = Named(new QPushButton(group), removeName);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    inner->addLayout(buttons);
    list = Named(new QTreeWidget(group), listName);
    // Matches the single header label, "Filepath", that languageChange() sets.
    list->setColumnCount(1);
    inner->addWidget(list);
    column->addWidget(group);
    return tab;
}

// Offers the two images as check boxes rather than radio buttons, so both, one or neither can be
// chosen. Their common label stands beside the first one only, and the second follows in the row
// below.
QWidget* DetectorParamsWgt::BuildElecDensityTab()
{
    auto* tab = Named(new QWidget(tabWidget4), "m_elecDensityTab");
    auto* grid = new QGridLayout(tab);
    textLabel4_2 = MakeLabel(tab, "textLabel4_2");
    m_schlierenCheckBox = Named(new QCheckBox(tab), "m_schlierenCheckBox");
    m_shadowgraphyCheckBox = Named(new QCheckBox(tab), "m_shadowgraphyCheckBox");
    textLabel1 = MakeLabel(tab, "textLabel1");
    m_schAlignSlitWithCombo = Named(new QComboBox(tab), "m_schAlignSlitWithCombo");
    m_schLaserWavelengthLabel = MakeLabel(tab, "m_schLaserWavelengthLabel");
    m_schLaserWavelengthEdit = Named(new QLineEdit(tab), "m_schLaserWavelengthEdit");
    textLabel3_2 = MakeLabel(tab, "textLabel3_2");
    grid->addWidget(textLabel4_2, 0, 0);
    grid->addWidget(m_schlierenCheckBox, 0, 1);
    grid->addWidget(m_shadowgraphyCheckBox, 1, 1);
    grid->addWidget(textLabel1, 2, 0);
    grid->addWidget(m_schAlignSlitWithCombo, 2, 1);
    grid->addWidget(m_schLaserWavelengthLabel, 3, 0);
    grid->addWidget(m_schLaserWavelengthEdit, 3, 1);
    grid->addWidget(textLabel3_2, 3, 2);
    grid->setColumnStretch(3, 1);
    // Row 4 is empty and takes the spare height, which holds the four used rows together at the
    // top.
    grid->setRowStretch(4, 1);
    return tab;
}

// Defines the path of the Tab key, which differs from the order on screen: it starts in the
// detector position fields and comes to the projection combo boxes only after the image sizes.
// Widgets that are not listed, such as the fields of the disk page, keep a place in Qt's own focus
// chain.
void DetectorParamsWgt::SetTabOrder()
{
    // The pointers are copied when the array is built, so all the builders and the page button
    // frame must have run before.
    QWidget* const order[] = {
        m_detectorPos1Edit,
        m_detectorPos2Edit,
        m_detectorPos3Edit,
        m_centerOfProjPos1Edit,
        m_centerOfProjPos2Edit,
        m_centerOfProjPos3Edit,
        m_horizLOSCountEdit,
        m_vertLOSCountEdit,
        m_imageWidthEdit,
        m_imageHeightEdit,
        m_imagePlaneProjectionCombo,
        m_imagePlaneVerticalCombo,
        m_nextButton,
        m_helpButton,
        m_backButton,
        tabWidget4,
        m_portionCompWholeButton,
        m_portionCompHalfRightButton,
        m_portionCompHalfLeftButton,
        m_portionCompHalfBottomButton,
        m_portionCompHalfTopButton,
        m_portionCompQuadUpperRightButton,
        m_portionCompQuadUpperLeftButton,
        m_portionCompQuadLowerRightButton,
        m_portionCompQuadLowerLeftButton,
        m_cartesianOrientRadio,
        m_sphericalOrientRadio,
        m_xrdAddButton,
        m_xrdDeleteButton,
        m_xrdListView,
        m_framingCameraAddButton,
        m_framingCameraDeleteButton,
        m_framingCameraListView,
        m_schAlignSlitWithCombo,
        m_schLaserWavelengthEdit,
        m_schlierenCheckBox,
        m_shadowgraphyCheckBox,
    };
    // Starts at 1 because each step links an entry to the one before it. The 37 entries give 36
    // links, the first from m_detectorPos1Edit to m_detectorPos2Edit.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The signal chosen for each widget decides whether a change made by code also runs the slot,
// which matters to anyone who loads stored values into the form.
void DetectorParamsWgt::Connect()
{
    ConnectPageButtons(this);
    // clicked() is sent for user actions and not for setChecked(), so code can select an
    // orientation without running these slots.
    connect(m_cartesianOrientRadio, &QRadioButton::clicked, this, &DetectorParamsWgt::OnOrientCartesianBtn);
    connect(m_sphericalOrientRadio, &QRadioButton::clicked, this, &DetectorParamsWgt::OnOrientSphericalBtn);
    ConnectPortionButtons();
    connect(m_xrdAddButton, &QPushButton::clicked, this, &DetectorParamsWgt::OnAddXRDResponseFnBtn);
    connect(m_xrdDeleteButton, &QPushButton::clicked, this, &DetectorParamsWgt::OnDeleteXRDResponseFnBtn);
    connect(m_framingCameraAddButton, &QPushButton::clicked, this, &DetectorParamsWgt::OnAddFramingCamResponseFnBtn);
    connect(m_framingCameraDeleteButton, &QPushButton::clicked, this,
            &DetectorParamsWgt::OnDeleteFramingCamResponseFnBtn);
    // toggled() follows every change of state, including one made by setChecked(). Setting a check
    // box from code therefore runs its slot, unless the box already had that state.
    connect(m_schlierenCheckBox, &QCheckBox::toggled, this, &DetectorParamsWgt::OnSchlierenCheckBox);
    connect(m_shadowgraphyCheckBox, &QCheckBox::toggled, this, &DetectorParamsWgt::OnShadowgraphyCheckBox);
    // activated() is sent when the user picks an item, even the one already shown, but not when
    // code sets the index. The slot receives the item's index.
    connect(m_imagePlaneProjectionCombo, &QComboBox::activated, this, &DetectorParamsWgt::OnProjectionComboActivated);
    // Passes the id given in BuildImageGroup(), 0 for the rectangle and 1 for the disk.
    connect(m_imageShapeButtons, &QButtonGroup::idClicked, this, &DetectorParamsWgt::OnDetectorShapeBtnGroupClicked);
    connect(m_wholeCircleButton, &QPushButton::clicked, this, &DetectorParamsWgt::OnComputeWholeCircleBtn);
    connect(m_symCircleButton, &QPushButton::clicked, this, &DetectorParamsWgt::OnComputeSectorBtn);
}

// Joins the nine portion buttons to their slots from a table, so a new button needs one more entry
// and no further code.
void DetectorParamsWgt::ConnectPortionButtons()
{
    // One array can hold all the slots because they share a signature, no argument and no result.
    // A slot with a parameter would not fit this member pointer type.
    const struct {
        QPushButton* button;
        void (DetectorParamsWgt::*slot)();
    } portions[] = {
        {m_portionCompWholeButton, &DetectorParamsWgt::OnComputePortionWholeBtn},
        {m_portionCompHalfLeftButton, &DetectorParamsWgt::OnComputePortionHalfLeftBtn},
        {m_portionCompHalfRightButton, &DetectorParamsWgt::OnComputePortionHalfRightBtn},
        {m_portionCompHalfTopButton, &DetectorParamsWgt::OnComputePortionHalfTopBtn},
        {m_portionCompHalfBottomButton, &DetectorParamsWgt::OnComputePortionHalfBottomBtn},
        {m_portionCompQuadUpperLeftButton, &DetectorParamsWgt::OnComputePortionQuadUpperLeftBtn},
        {m_portionCompQuadLowerLeftButton, &DetectorParamsWgt::OnComputePortionQuadLowerLeftBtn},
        {m_portionCompQuadUpperRightButton, &DetectorParamsWgt::OnComputePortionQuadUpperRightBtn},
        {m_portionCompQuadLowerRightButton, &DetectorParamsWgt::OnComputePortionQuadLowerRightBtn},
    };
    // pressed() fires as soon as the mouse button goes down, so moving off the button before
    // letting go does not cancel the choice. The two circle buttons use clicked(), which waits for
    // the release over the button.
    for (const auto& portion : portions)
        connect(portion.button, &QPushButton::pressed, this, portion.slot);
}

// Sets the texts and combo box items that the builders left out. It reads widgets of all four tabs
// without checking for null, so it can run only after they have been built.
void DetectorParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Detector Parameters"));
    // The indexes follow the order in which the constructor adds the tabs.
    tabWidget4->setTabText(0, QStringLiteral("Image Plane"));
    tabWidget4->setTabText(1, QStringLiteral("XRDs"));
    tabWidget4->setTabText(2, QStringLiteral("Framing Cameras"));
    tabWidget4->setTabText(3, QStringLiteral("Elec. Density Diag."));

    m_projLabel->setText(QStringLiteral("Projection:"));
    // The position in the list is the number that OnProjectionComboActivated() receives: 0 for
    // orthographic, 1 for point projection, 2 for the spherical crystal. An item inserted before
    // the end would shift the numbers of those after it.
    SetItems(m_imagePlaneProjectionCombo, {QStringLiteral("Orthographic projection (parallel rays)"),
                                           QStringLiteral("Point projection"),
                                           QStringLiteral("Spherical crystal model: Finite size backlighter")});
    m_vertLabel->setText(QStringLiteral("Vertical:"));
    // X, Y and Z stand in the order of the codes that VerticalAxis() takes, 0, 1 and 2.
    SetItems(m_imagePlaneVerticalCombo, {QStringLiteral("Align with X-Axis"), QStringLiteral("Align with Y-Axis"),
                                         QStringLiteral("Align with Z-Axis")});

    ButtonGroup1->setTitle(QStringLiteral("Position and Orientation"));
    m_cartesianOrientRadio->setText(QStringLiteral("Cartesian"));
    m_sphericalOrientRadio->setText(QStringLiteral("Spherical"));
    // These headings suit the spherical reading, with angles in degrees, that DetectorPoint()
    // applies to any orientation other than 0. They match the radio button checked in
    // BuildPositionGroup().
    m_pos1_label->setText(QStringLiteral("R (cm):"));
    m_pos2_label->setText(QStringLiteral("Theta - polar (deg):"));
    m_pos3_label->setText(QStringLiteral("Phi - azimuth (deg):"));
    m_detectorPosLabel->setText(QStringLiteral("Detector:"));
    m_centerOfProjPosLabel->setText(QStringLiteral("Center of Projection:"));
    m_imagePlaneLabel->setText(QStringLiteral("The image plane faces the center of projection."));

    m_tempBdCondGroupBox->setTitle(QStringLiteral("Image Plane"));
    m_imageShapeBtnGroup->setTitle(QStringLiteral("Detector shape:"));
    m_rectBtn->setText(QStringLiteral("Rectangle"));
    m_circleBtn->setText(QStringLiteral("Disk"));
    textLabel2->setText(QStringLiteral("Portion to Compute:"));
    m_pixelCountLabel_2->setText(QStringLiteral("LOS count:"));
    m_circleTypeGroupBox->setTitle(QStringLiteral("Portion to Compute:"));
    textLabel1_2->setText(QStringLiteral("Spatially resolve spectrum:"));
    // The indexes run 0 for none, 1 for vertical, 2 for horizontal and 3 for both, so the order of
    // the items carries meaning and should be kept.
    SetItems(m_spatiallyResolveCombo,
             {QStringLiteral("None"), QStringLiteral("Spatially resolve vertical"),
              QStringLiteral("Spatially resolve horizontal"), QStringLiteral("Spatially resolve both")});
    m_spectrumPerLOSCheckBox->setText(
        QStringLiteral("Write out spectrum at each LOS (Warning: potentially a very large file)"));

    m_sphCrystalParamsGroupBox->setTitle(QStringLiteral("Spherical Crystal Parameters:"));
    // The line break splits the long label in two, which keeps column 0 of the crystal grid
    // narrow.
    textLabel12->setText(QStringLiteral("Backlighter->spherical crystal\n->detector orientation:"));
    SetItems(m_crystalDirectionComboBox, {QStringLiteral("Clockwise"), QStringLiteral("Counter clockwise")});
    m_braggAngleTextLabel->setText(QStringLiteral("Bragg angle:"));
    textLabel9_2->setText(QStringLiteral("degrees"));
    m_xtalRadiusTextLabel->setText(QStringLiteral("Crystal radius:"));
    textLabel11->setText(QStringLiteral("cm"));

    // Both response tabs carry the same texts and differ to the user only in their tab titles. The
    // loops here and below keep the pairs alike.
    for (QGroupBox* group : {groupBox11, groupBox11_2})
        group->setTitle(QStringLiteral("Filter Response Functions"));
    for (QPushButton* add : {m_xrdAddButton, m_framingCameraAddButton})
        add->setText(QStringLiteral("Add..."));
    for (QPushButton* remove : {m_xrdDeleteButton, m_framingCameraDeleteButton})
        remove->setText(QStringLiteral("Delete"));
    for (QTreeWidget* list : {m_xrdListView, m_framingCameraListView})
        list->setHeaderLabels({QStringLiteral("Filepath")});

    textLabel4_2->setText(QStringLiteral("Images to Compute:"));
    m_schlierenCheckBox->setText(QStringLiteral("Schlieren"));
    m_shadowgraphyCheckBox->setText(QStringLiteral("Shadowgraphy"));
    textLabel1->setText(QStringLiteral("Align Slit With:"));
    // Index 0 means the vertical and 1 the horizontal of the image plane, not an axis of space as
    // in the combo box for the vertical.
    SetItems(m_schAlignSlitWithCombo, {QStringLiteral("Image Plane Vertical"), QStringLiteral("Image Plane Horizontal")});
    m_schLaserWavelengthLabel->setText(QStringLiteral("Laser Wavelength:"));
    textLabel3_2->setText(QStringLiteral("microns"));
}

// The slots from here on pass their own signature as text, so a report tells exactly which one
// ran. That text is written by hand and must be changed along with the name or parameters of the
// slot.
void DetectorParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void DetectorParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void DetectorParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void DetectorParamsWgt::OnOrientCartesianBtn() { ReportNotImplemented(kForm, "OnOrientCartesianBtn()"); }
void DetectorParamsWgt::OnOrientSphericalBtn() { ReportNotImplemented(kForm, "OnOrientSphericalBtn()"); }
void DetectorParamsWgt::OnProjectionComboActivated(int) { ReportNotImplemented(kForm, "OnProjectionComboActivated(int)"); }
// The parameter has no name because the id is not used in this body.
void DetectorParamsWgt::OnDetectorShapeBtnGroupClicked(int)
{
    ReportNotImplemented(kForm, "OnDetectorShapeBtnGroupClicked(int)");
}
// Reached through the table in ConnectPortionButtons(), as are the eight portion slots that
// follow, and so run on the press rather than on the release.
void DetectorParamsWgt::OnComputePortionWholeBtn() { ReportNotImplemented(kForm, "OnComputePortionWholeBtn()"); }
void DetectorParamsWgt::OnComputePortionHalfLeftBtn() { ReportNotImplemented(kForm, "OnComputePortionHalfLeftBtn()"); }
void DetectorParamsWgt::OnComputePortionHalfRightBtn() { ReportNotImplemented(kForm, "OnComputePortionHalfRightBtn()"); }
void DetectorParamsWgt::OnComputePortionHalfTopBtn() { ReportNotImplemented(kForm, "OnComputePortionHalfTopBtn()"); }
void DetectorParamsWgt::OnComputePortionHalfBottomBtn() { ReportNotImplemented(kForm, "OnComputePortionHalfBottomBtn()"); }
void DetectorParamsWgt::OnComputePortionQuadUpperLeftBtn()
{
    ReportNotImplemented(kForm, "OnComputePortionQuadUpperLeftBtn()");
}
void DetectorParamsWgt::OnComputePortionQuadLowerLeftBtn()
{
    ReportNotImplemented(kForm, "OnComputePortionQuadLowerLeftBtn()");
}
void DetectorParamsWgt::OnComputePortionQuadUpperRightBtn()
{
    ReportNotImplemented(kForm, "OnComputePortionQuadUpperRightBtn()");
}
void DetectorParamsWgt::OnComputePortionQuadLowerRightBtn()
{
    ReportNotImplemented(kForm, "OnComputePortionQuadLowerRightBtn()");
}
// Belongs to the disk page, whose two buttons are connected one by one in Connect() and not
// through the portion table.
void DetectorParamsWgt::OnComputeWholeCircleBtn() { ReportNotImplemented(kForm, "OnComputeWholeCircleBtn()"); }
void DetectorParamsWgt::OnComputeSectorBtn() { ReportNotImplemented(kForm, "OnComputeSectorBtn()"); }
// The two response tabs share a builder but not their slots, so adding and deleting are handled
// separately for each list.
void DetectorParamsWgt::OnAddXRDResponseFnBtn() { ReportNotImplemented(kForm, "OnAddXRDResponseFnBtn()"); }
void DetectorParamsWgt::OnDeleteXRDResponseFnBtn() { ReportNotImplemented(kForm, "OnDeleteXRDResponseFnBtn()"); }
void DetectorParamsWgt::OnAddFramingCamResponseFnBtn() { ReportNotImplemented(kForm, "OnAddFramingCamResponseFnBtn()"); }
void DetectorParamsWgt::OnDeleteFramingCamResponseFnBtn()
{
    ReportNotImplemented(kForm, "OnDeleteFramingCamResponseFnBtn()");
}
// Gets the new state of the box but does not use it here. A state set by code arrives in the same
// way as a click.
void DetectorParamsWgt::OnSchlierenCheckBox(bool) { ReportNotImplemented(kForm, "OnSchlierenCheckBox(bool)"); }
void DetectorParamsWgt::OnShadowgraphyCheckBox(bool) { ReportNotImplemented(kForm, "OnShadowgraphyCheckBox(bool)"); }
