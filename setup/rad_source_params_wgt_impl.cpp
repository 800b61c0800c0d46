/*
 * Lets the user edit the radiation source at each of the two plasma boundaries and moves it
 * between the workspace and the widgets. Loading copies the workspace's radSource into rmin_ and
 * rmax_, then fills the widgets and table editors from those copies; storing goes from widgets and
 * editors straight back to the workspace and leaves the copies alone. StoredSourceAt and Side pick
 * the fields or widgets of one boundary, so that both boundaries share the same load and store
 * code. The four editors have to exist before the first load. Clicks change only the widgets or
 * open an editor; the workspace is written in StoreSide alone.
 */
#include "setup/rad_source_params_wgt_impl.h"

#include "setup/file_reading_table_impl.h"
#include "setup/form_widgets.h"
#include "setup/main_window_services.h"
#include "setup/page_navigation.h"
#include "workspace/geometry_run_params.h"
#include "workspace/workspace_data.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drive temperatures are accepted from 0 to 1 MeV.
constexpr double kMaxDriveTemperature = 1.0e6;  // eV

// The engine reads the drive tables' times in nanoseconds.
const QString kTimeLabel = QStringLiteral("Time (ns)");

// The component's fields of one boundary's source.
struct StoredSource {
    int& on;
    int& model;
    TableRowList& table1T;
    TableRowList& table2T;
    QString& vovuroFile;
};

// Returns references into `params`, not copies, so an assignment through the result changes the
// run parameters directly. The result must not outlive `params`.
StoredSource StoredSourceAt(RadSourceRunParams& params, RadSourceRunParams::Boundary boundary)
{
    // The initialisers are matched to the fields by position. The two tables share a type, as do
    // the two ints, so a swapped pair would still compile and mix up the data.
    if (boundary == RadSourceRunParams::kRmin)
        return {params.rminSourceOn, params.rminSourceModel, params.rmin1TTable, params.rmin2TTable,
                params.rminVovuroFile};
    return {params.rmaxSourceOn, params.rmaxSourceModel, params.rmax1TTable, params.rmax2TTable,
            params.rmaxVovuroFile};
}

// Guards the array lookup in LoadSide, which uses code - 1 as an index into three radio buttons.
// The range test holds only while the model codes are consecutive, with the 1-T table first and
// the Vovuro file last.
bool IsModel(int code)
{
    return code >= RadSourceRunParams::kOneTemperatureTable && code <= RadSourceRunParams::kVovuroFile;
}

}  // namespace

// The order of the three calls matters: LoadWidgets fills the editors made by CreateEditors, whose
// pointers are null until then, and shows the copies read by LoadPageParams. The workspace must
// therefore be available when the page is built.
RadSourceParamsWgtImpl::RadSourceParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                               Qt::WindowFlags flags)
    : RadSourceParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    CreateEditors();
    LoadPageParams();
    LoadWidgets();
}

void RadSourceParamsWgtImpl::CreateEditors()
{
    rmin1TEditor_ = MakeOneTemperatureEditor("min1t", "Radiation Temperature at R-min");
    rmax1TEditor_ = MakeOneTemperatureEditor("max1t", "Radiation Temperature at R-max");
    rmin2TEditor_ = MakeTwoTemperatureEditor("min2t", "Radiation Temperatures at R-min");
    rmax2TEditor_ = MakeTwoTemperatureEditor("max2t", "Radiation Temperatures at R-max");
}

// Builds a two-column editor, time and radiation temperature. The column count given to the
// constructor has to cover the column indexes 0 and 1 set up below.
FileReadingTableImpl* RadSourceParamsWgtImpl::MakeOneTemperatureEditor(const char* name, const char* title)
{
    auto* editor = new FileReadingTableImpl(this, mainWindow_, 2, QString::fromLatin1(name));
    editor->SetTableTitle(QString::fromLatin1(title));
    editor->m_xVarButtonGroup->hide();
    editor->SetColumnLabel(0, kTimeLabel);
    editor->SetColumnLabelAndWidth(1, QStringLiteral("T-Rad (eV)"), 120);
    editor->HideCopyTableButtons();
    editor->SetColumnFormat(0, QStringLiteral("e"), 3);
    editor->SetColumnFormat(1, QStringLiteral("e"), 3);
    editor->SetTimeUnit(TableTimeUnit::Nanoseconds);
    return editor;
}

// The three-column counterpart: time, spectral temperature and radiation temperature in columns 0
// to 2. Unlike the 1-T editor it sets no column format.
FileReadingTableImpl* RadSourceParamsWgtImpl::MakeTwoTemperatureEditor(const char* name, const char* title)
{
    auto* editor = new FileReadingTableImpl(this, mainWindow_, 3, QString::fromLatin1(name));
    editor->SetTableTitle(QString::fromLatin1(title));
    editor->m_xVarButtonGroup->hide();
    editor->SetColumnLabelAndWidth(0, kTimeLabel, 65);
    editor->SetColumnLabelAndWidth(1, QStringLiteral("T-Spectral (eV)"), 85);
    editor->SetColumnLabelAndWidth(2, QStringLiteral("T-Rad (eV)"), 80);
    editor->HideCopyTableButtons();
    editor->SetTimeUnit(TableTimeUnit::Nanoseconds);
    return editor;
}

// Collects the pointers of one boundary by position, so this list must follow the field order of
// SideWidgets; neighbours of the same type could be swapped unnoticed. It is rebuilt on each call
// and holds null editors if called before CreateEditors.
RadSourceParamsWgtImpl::SideWidgets RadSourceParamsWgtImpl::Side(Boundary boundary) const
{
    if (boundary == RadSourceRunParams::kRmin)
        return {m_rMinCheckBox,      m_rMinButtonGroup,      m_rMin1TRadio,          m_rMinSetup1TTableBtn,
                m_rMin2TRadio,       m_rMinSetup2TTableBtn,  m_rMinVovuroRadio,      m_rMinVovuroFileEdit,
                m_rMinVovuroBrowseButton, rmin1TEditor_,     rmin2TEditor_};
    return {m_rMaxCheckBox,      m_rMaxButtonGroup,      m_rMax1TRadio,          m_rMaxSetup1TTableBtn,
            m_rMax2TRadio,       m_rMaxSetup2TTableBtn,  m_rMaxVovuroRadio,      m_rMaxVovuroFileEdit,
            m_rMaxVovuroBrowseButton, rmax1TEditor_,     rmax2TEditor_};
}

// Reloads from the workspace each time, so widget changes that were not stored before the page was
// left are replaced here.
int RadSourceParamsWgtImpl::ShowPage()
{
    LoadPageParams();
    LoadWidgets();
    show();
    return 0;
}

void RadSourceParamsWgtImpl::LoadPageParams()
{
    RadSourceRunParams& params = mainWindow_.Workspace().current().radSource;
    for (const Boundary boundary : {RadSourceRunParams::kRmin, RadSourceRunParams::kRmax}) {
        const StoredSource stored = StoredSourceAt(params, boundary);
        Source& source = boundary == RadSourceRunParams::kRmin ? rmin_ : rmax_;
        source.on = stored.on;
        source.model = stored.model;
        source.table1T = stored.table1T;
        source.table2T = stored.table2T;
        source.vovuroFile = stored.vovuroFile;
    }
}

void RadSourceParamsWgtImpl::LoadWidgets()
{
    // The geometry is read afresh on each load, because it belongs to another part of the
    // parameter set and may differ from the last time this page was shown.
    LabelOuterBoundary(mainWindow_.Workspace().current().geometry.geometryType);
    LoadSide(RadSourceRunParams::kRmin);
    LoadSide(RadSourceRunParams::kRmax);
}

// Sets which boundaries can be switched. A planar plasma has both; in cylindrical and spherical
// geometry only the outer one is offered. With another geometry code both switches are disabled
// and the captions stay as they were.
void RadSourceParamsWgtImpl::LabelOuterBoundary(int geometryType)
{
    switch (geometryType) {
    case GeometryRunParams::kPlanar1D:
        m_rMinCheckBox->setEnabled(true);
        m_rMaxCheckBox->setText(QStringLiteral("X(max)"));
        m_rMaxCheckBox->setEnabled(true);
        m_rMaxButtonGroup->setTitle(QStringLiteral("Radiation model at X(max)"));
        break;
    case GeometryRunParams::kCylindrical1D:
    case GeometryRunParams::kSpherical1D:
        m_rMinCheckBox->setEnabled(false);
        m_rMaxCheckBox->setText(QStringLiteral("R(max)"));
        m_rMaxCheckBox->setEnabled(true);
        m_rMaxButtonGroup->setTitle(QStringLiteral("Radiation model at R(max)"));
        break;
    default:
        m_rMinCheckBox->setEnabled(false);
        m_rMaxCheckBox->setEnabled(false);
        break;
    }
}

void RadSourceParamsWgtImpl::LoadSide(Boundary boundary)
{
    const Source& source = boundary == RadSourceRunParams::kRmin ? rmin_ : rmax_;
    const SideWidgets side = Side(boundary);
    // A disabled switch is set all the same: a side stored as on stays
    // visibly on, and its model group follows it.
    side.onBox->setChecked(source.on == 1);
    // Set directly instead of relying on a signal: setChecked emits toggled only when the state
    // changes, so a box that already had the right state would leave the group untouched.
    side.group->setEnabled(source.on == 1);
    if (IsModel(source.model)) {
        QRadioButton* const chosen[] = {side.radio1T, side.radio2T, side.vovuroRadio};
        // Model codes start at 1 and the array at 0: code 2 picks chosen[1], the 2-T radio.
        chosen[source.model - 1]->setChecked(true);
    } else {
        // No radio stands for the stored code, so a store keeps it.
        for (QRadioButton* radio : {side.radio1T, side.radio2T, side.vovuroRadio})
            UncheckRadio(radio);
    }
    // Needed because setChecked does not emit clicked. With a code that matches no model, the
    // setup buttons, file field and browse button of this side are all disabled.
    EnableModelControls(boundary, source.model);
    side.vovuroFileEdit->setText(source.vovuroFile);
    side.editor1T->SetTableRowList(source.table1T);
    side.editor2T->SetTableRowList(source.table2T);
}

// Each control is compared with its own model, so at most one model's controls end up enabled. For
// the 2-T table, only setup2T is enabled. While the surrounding group is disabled these settings
// stay in force and show again once it is enabled.
void RadSourceParamsWgtImpl::EnableModelControls(Boundary boundary, int model)
{
    const SideWidgets side = Side(boundary);
    side.setup1T->setEnabled(model == RadSourceRunParams::kOneTemperatureTable);
    side.setup2T->setEnabled(model == RadSourceRunParams::kTwoTemperatureTable);
    side.vovuroFileEdit->setEnabled(model == RadSourceRunParams::kVovuroFile);
    side.vovuroBrowse->setEnabled(model == RadSourceRunParams::kVovuroFile);
}

int RadSourceParamsWgtImpl::StorePageParams(bool)
{
    StoreSide(RadSourceRunParams::kRmin);
    StoreSide(RadSourceRunParams::kRmax);
    return 0;
}

void RadSourceParamsWgtImpl::StoreSide(Boundary boundary)
{
    const SideWidgets side = Side(boundary);
    // The const applies to the struct, not to what its references name, so the assignments below
    // reach the workspace.
    const StoredSource stored = StoredSourceAt(mainWindow_.Workspace().current().radSource, boundary);
    stored.on = side.onBox->isChecked() ? 1 : 0;
    // There is no final else: if a code such as 9 was loaded, none of the three radios is checked,
    // no branch is taken and 9 remains stored.
    if (side.radio1T->isChecked())
        stored.model = RadSourceRunParams::kOneTemperatureTable;
    else if (side.radio2T->isChecked())
        stored.model = RadSourceRunParams::kTwoTemperatureTable;
    else if (side.vovuroRadio->isChecked())
        stored.model = RadSourceRunParams::kVovuroFile;
    // Both tables and the path are stored whichever model is chosen, so switching from the 1-T to
    // the 2-T model does not lose the 1-T table.
    stored.table1T = side.editor1T->GetTableRowList();
    stored.table2T = side.editor2T->GetTableRowList();
    stored.vovuroFile = side.vovuroFileEdit->text();
}

// The table and captions are prepared before the editor becomes visible. raise() matters when it
// is already open behind another window, since show() does nothing for a visible widget.
void RadSourceParamsWgtImpl::OpenEditor(FileReadingTableImpl& editor)
{
    editor.SetColumnRange(1, 0.0, kMaxDriveTemperature);
    editor.UpdateCaptions();
    editor.ShowStoredTable();
    editor.show();
    editor.raise();
}

void RadSourceParamsWgtImpl::BrowseVovuroFile(QLineEdit* fileEdit)
{
    // Incident-flux files often have no extension, so the filter shows every file.
    const QString path = mainWindow_.ChooseOpenFile(QStringLiteral("Select Vovuro Incident Flux File"),
                                                    QStringLiteral("."), QStringLiteral("All files (*)"));
    // An empty path means no file was chosen; the path already in the field is then kept.
    if (!path.isEmpty())
        fileEdit->setText(path);
}

void RadSourceParamsWgtImpl::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The page has not been left then, so its editors stay open.
    if (!event->spontaneous()) {
        for (FileReadingTableImpl* editor : {rmin1TEditor_, rmax1TEditor_, rmin2TEditor_, rmax2TEditor_})
            editor->CloseTable();
    }
    RadSourceParamsWgt::hideEvent(event);
}

void RadSourceParamsWgtImpl::OnRminCheckBox(bool on)
{
    m_rMinButtonGroup->setEnabled(on);
}

void RadSourceParamsWgtImpl::OnRmaxCheckBox(bool on)
{
    m_rMaxButtonGroup->setEnabled(on);
}

// The radio slots pass their own model constant and change only which controls are enabled; the
// choice itself is read from the radios when the page is stored.
void RadSourceParamsWgtImpl::OnRMin1TRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmin, RadSourceRunParams::kOneTemperatureTable);
}

void RadSourceParamsWgtImpl::OnRMin2TRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmin, RadSourceRunParams::kTwoTemperatureTable);
}

void RadSourceParamsWgtImpl::OnRMinVovuroRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmin, RadSourceRunParams::kVovuroFile);
}

void RadSourceParamsWgtImpl::OnRMax1TRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmax, RadSourceRunParams::kOneTemperatureTable);
}

void RadSourceParamsWgtImpl::OnRMax2TRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmax, RadSourceRunParams::kTwoTemperatureTable);
}

void RadSourceParamsWgtImpl::OnRMaxVovuroRadioButton()
{
    EnableModelControls(RadSourceRunParams::kRmax, RadSourceRunParams::kVovuroFile);
}

void RadSourceParamsWgtImpl::OnRMin1TSetupButton()
{
    OpenEditor(*rmin1TEditor_);
}

void RadSourceParamsWgtImpl::OnRMin2TSetupButton()
{
    OpenEditor(*rmin2TEditor_);
}

void RadSourceParamsWgtImpl::OnRMax1TSetupButton()
{
    OpenEditor(*rmax1TEditor_);
}

void RadSourceParamsWgtImpl::OnRMax2TSetupButton()
{
    OpenEditor(*rmax2TEditor_);
}

void RadSourceParamsWgtImpl::OnRMinVovuroBrowseButton()
{
    BrowseVovuroFile(m_rMinVovuroFileEdit);
}

void RadSourceParamsWgtImpl::OnRMaxVovuroBrowseButton()
{
    BrowseVovuroFile(m_rMaxVovuroFileEdit);
}

void RadSourceParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::RadSource);
}

void RadSourceParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::RadSource);
}

void RadSourceParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::RadSource);
}
