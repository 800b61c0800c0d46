#include "setup/atomic_model_sync.h"

#include "workspace/workspace_run_params.h"

namespace {

AtomicElementRecord* FirstMatch(const MaterialRecord& material, const AtomicElementRecord& element)
{
    for (AtomicElementRecord* candidate = material.elements.head(); candidate != nullptr;
         candidate = candidate->next) {
        if (candidate->atomicNumber == element.atomicNumber && candidate->isotopeIndex == element.isotopeIndex)
            return candidate;
    }
    return nullptr;
}

}  // namespace

void PushAtomicModelsToMaterials(WorkspaceRunParams& params)
{
    for (const AtomicElementRecord* element = params.atomicData.elements.head(); element != nullptr;
         element = element->next) {
        for (const MaterialRecord* material = params.materials.materials.head(); material != nullptr;
             material = material->next) {
            if (AtomicElementRecord* target = FirstMatch(*material, *element)) {
                target->defaultModelID = element->defaultModelID;
                target->customModelFile = element->customModelFile;
                target->atmSpecifier = element->atmSpecifier;
            }
        }
    }
}
