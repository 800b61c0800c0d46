#pragma once

class WorkspaceRunParams;

// Copies the model choice (specifier, default model, custom file) of each
// atomic element of the set into the first element of each material with
// the same atomic number and isotope index. Further elements of a material
// with that pair, and all number fractions, are left as they are. Run
// before the atomic element list is rebuilt from the materials, so that an
// element keeps its model while some material holds it.
void PushAtomicModelsToMaterials(WorkspaceRunParams& params);
