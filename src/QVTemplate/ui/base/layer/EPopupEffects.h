#pragma once

namespace QVTemplate { namespace ui {

// How a popup appears: 1 scales in over 0.4 s; anything else shows it at once.
enum EPopupEffects
{
    ePOPUP_EFFECT_NONE = 0,
    ePOPUP_EFFECT_SCALE_IN = 1,
};

}} // namespace QVTemplate::ui
