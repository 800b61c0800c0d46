/*
 * Copies the variable mapping between the stored parameter set and the values a page edits, one
 * assignment per field in each direction. Nothing is checked or converted, so Load followed by
 * Store leaves these fields unchanged. A field added to the working copy needs a line in both
 * methods, or edits to it are lost.
 */
#include "setup/hydro_vars_working_copy.h"

#include "workspace/hydrocode_vars_run_params.h"

void HydroVarsWorkingCopy::Load(const HydrocodeVarsRunParams& params)
{
    gridType = params.gridType;
    materialModel = params.materialModel;
    numMaterialFracVariables = params.numMaterialFracVariables;
    temperatureUnit = params.temperatureUnit;
    densityUnit = params.densityUnit;
    positionUnit = params.positionUnit;
    temperatureVariable = params.temperatureVariable;
    densityVariable = params.densityVariable;
    // The parameter set names its positions 1 to 3; the array holds them at 0 to 2.
    positionVariables[0] = params.position1Variable;
    positionVariables[1] = params.position2Variable;
    positionVariables[2] = params.position3Variable;
    materialFracVariables = params.materialFracVariables;
}

void HydroVarsWorkingCopy::Store(HydrocodeVarsRunParams& params) const
{
    params.gridType = gridType;
    params.materialModel = materialModel;
    // The count is copied as it stands, not taken from the list's length, so code that edits the
    // list must update the count as well.
    params.numMaterialFracVariables = numMaterialFracVariables;
    params.temperatureUnit = temperatureUnit;
    params.densityUnit = densityUnit;
    params.positionUnit = positionUnit;
    params.temperatureVariable = temperatureVariable;
    params.densityVariable = densityVariable;
    params.position1Variable = positionVariables[0];
    params.position2Variable = positionVariables[1];
    params.position3Variable = positionVariables[2];
    params.materialFracVariables = materialFracVariables;
}
