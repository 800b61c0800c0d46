// The switch of the active atomic model: walks the view rows of the module
// tables.

#include "engine/state/active_atomic_model.h"

#include "engine/state/module_registry.h"

namespace {

bool is_model(std::int32_t model) { return model == 0 || model == 1; }

}  // namespace

void set_active_atomic_model(const std::int32_t& model) {
    set_active_model_module_atomic(model);
    set_active_model_module_atrans(model);
}

void set_active_model_module_atomic(const std::int32_t& model) {
    if (is_model(model)) associate_module_views(view_stage::atomic, model);
}

void set_active_model_module_atrans(const std::int32_t& model) {
    if (is_model(model)) associate_module_views(view_stage::atrans, model);
}

void associate_collapse_views(const std::int32_t& model) {
    if (is_model(model)) associate_module_views(view_stage::collapse, model);
}
