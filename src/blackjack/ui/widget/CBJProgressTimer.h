#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/NodeLoader.h"
#include "engine/nodes/ProgressTimer.h"

namespace blackjack
{
namespace ui
{

// A progress bar over the common level bar image, filling from the left edge.
class CBJProgressTimer : public engine::ProgressTimer,
                         public QVTemplate::ui::TNodeBindable<CBJProgressTimer, engine::NodeLoader>
{
public:
    // Layout code: 1 radial, anything else a bar.
    enum EType
    {
        eRadial = 1,
    };

    static CBJProgressTimer* create();
    bool init() override;
    void SetEType(EType type);

private:
    bool m_bInitialising = false;
};

} // namespace ui
} // namespace blackjack
