#include "display/alpha_color_map.h"

#include "plot/color_bar.h"

namespace {

const QString kAlphaMapName = QStringLiteral("Default plus alpha");
constexpr float kTargetAlpha = 0.5F;

}  // namespace

int AlphaColorMapId()
{
    const int registered = GetColorBarId(kAlphaMapName);
    if (registered >= 0)
        return registered;
    InitColorBars();
    VColorBar* map = FindColorBar(QStringLiteral("Default"))->Clone();
    map->SetAlpha(kTargetAlpha);
    map->SetName(kAlphaMapName);
    const int id = ColorBarCount();
    map->SetId(id);
    RegisterColorBar(map, false);
    return id;
}
