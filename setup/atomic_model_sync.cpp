/*
 * Pairs each atomic element with each material and looks it up there with FindElementIn, so the
 * work grows with elements times materials. It writes into the materials' own records and leaves
 * the atomic element list unchanged.
 */
#include "setup/atomic_model_sync.h"

#include "workspace/workspace_run_params.h"

void PushAtomicModelsToMaterials(WorkspaceRunParams& params)
{
    for (const AtomicElementRecord* element = params.atomicData.elements.head(); element != nullptr;
         element = element->next) {
        for (const MaterialRecord* material = params.materials.materials.head(); material != nullptr;
             material = material->next) {
            AtomicElementRecord* target =
                FindElementIn(material->elements, element->atomicNumber, element->isotopeIndex);
            // A material that lacks this pair is skipped.
            if (target != nullptr) {
                target->defaultModelID = element->defaultModelID;
                target->customModelFile = element->customModelFile;
                target->atmSpecifier = element->atmSpecifier;
            }
        }
    }
}
