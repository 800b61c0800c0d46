/*
 * Edits the temperature, density and areal mass of a single-cell run. ShowPage copies the current
 * parameter set into members and from there into the widgets; StorePageParams goes the other way,
 * through CheckPageParams. A shared validator guards the three boxes, and FieldValue converts
 * their text with that validator's own locale.
 */
#include "setup/single_cell_params_wgt_impl.h"

#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "setup/page_navigation.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>

namespace {

QLocale NumberLocale()
{
    // The C locale fixes the decimal point whatever the user's system setting, and the option
    // keeps "1,000" from being read as 1000.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace

SingleCellParamsWgtImpl::SingleCellParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                 const QString& name, Qt::WindowFlags flags)
    : SingleCellParamsWgt(parent, name, flags), mainWindow_(mainWindow), validator_(new QDoubleValidator(this))
{
    // The bottom is inclusive, so the validator lets 0 through; CheckPageParams refuses it where a
    // positive number is needed.
    validator_->setBottom(0.0);
    validator_->setLocale(NumberLocale());
    for (QLineEdit* edit : {m_temperatureEdit, m_densityEdit, m_charSizeEdit})
        edit->setValidator(validator_);
    LoadPageParams();
    LoadWidgets();
}

void SingleCellParamsWgtImpl::LoadPageParams()
{
    const SingleCellRunParams& params = mainWindow_.Workspace().current().singleCell;
    temperature_ = params.uniformTemperature;
    temperatureUnit_ = params.temperatureUnit;
    density_ = params.uniformDensity;
    densityUnit_ = params.densityUnit;
    // The areal mass lives in characteristicSize, and its unit in sizeUnit.
    arealMass_ = params.characteristicSize;
    arealMassUnit_ = params.sizeUnit;
}

void SingleCellParamsWgtImpl::LoadWidgets()
{
    m_temperatureEdit->setText(DisplayedNumber(temperature_));
    m_tempUnitsCombo->setCurrentIndex(temperatureUnit_);
    m_densityEdit->setText(DisplayedNumber(density_));
    m_densityUnitsCombo->setCurrentIndex(densityUnit_);
    m_charSizeEdit->setText(DisplayedNumber(arealMass_));
    m_sizeCombo->setCurrentIndex(arealMassUnit_);
}

int SingleCellParamsWgtImpl::ShowPage()
{
    // Reloading at each showing replaces whatever was typed but not stored.
    LoadPageParams();
    LoadWidgets();
    show();
    return 0;
}

std::optional<double> SingleCellParamsWgtImpl::FieldValue(const QLineEdit* edit) const
{
    // validate() takes a modifiable string, hence the copy. Empty or half-typed text such as "1e"
    // is merely intermediate, not acceptable, and gives no value.
    QString text = edit->text();
    int position = 0;
    if (validator_->validate(text, position) != QValidator::Acceptable)
        return std::nullopt;
    bool converted = false;
    const double value = validator_->locale().toDouble(text, &converted);
    if (!converted)
        return std::nullopt;
    return value;
}

int SingleCellParamsWgtImpl::CheckPageParams()
{
    const struct {
        QLineEdit* edit;
        bool positive;  // else 0 passes too
    } fields[] = {{m_temperatureEdit, true}, {m_densityEdit, true}, {m_charSizeEdit, false}};
    double values[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<double> value = FieldValue(fields[i].edit);
        // Written as a negated comparison so that a NaN fails too. An entry of 0 is refused for
        // temperature and density but passes for the areal mass.
        if (!value || (fields[i].positive && !(*value > 0.0))) {
            workspace_messages::ShowWarning(QStringLiteral("Please enter a number > 0."));
            fields[i].edit->setFocus();
            fields[i].edit->selectAll();
            return 1;
        }
        values[i] = *value;
    }
    // The members change only once the three fields have passed, so a failure in the last box
    // leaves the earlier values untouched.
    temperature_ = values[0];
    density_ = values[1];
    arealMass_ = values[2];
    temperatureUnit_ = m_tempUnitsCombo->currentIndex();
    densityUnit_ = m_densityUnitsCombo->currentIndex();
    arealMassUnit_ = m_sizeCombo->currentIndex();
    return 0;
}

int SingleCellParamsWgtImpl::StorePageParams(bool)
{
    // The flag for a needed file is ignored, as this page's checks involve no file.
    if (const int errors = CheckPageParams(); errors > 0)
        return errors;
    SingleCellRunParams& params = mainWindow_.Workspace().current().singleCell;
    params.uniformTemperature = temperature_;
    params.temperatureUnit = temperatureUnit_;
    params.uniformDensity = density_;
    params.densityUnit = densityUnit_;
    params.characteristicSize = arealMass_;
    params.sizeUnit = arealMassUnit_;
    return 0;
}

void SingleCellParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::SingleCell);
}

void SingleCellParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::SingleCell);
}

void SingleCellParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::SingleCell);
}
