#pragma once
#include "engine/layout/NodeLoader.h"

namespace blackjack
{
namespace ui
{

// Loader of "CBJProgressTimer": float "Percentage", string "ImgPath" (a new bar sprite),
// integer "Type" (1 radial, else a bar).
class CBJProgressTimerLoader : public engine::NodeLoader
{
public:
    static CBJProgressTimerLoader* loader();

    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name, float value,
                               engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name, const char* value,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const char* name, int value,
                                 engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

} // namespace ui
} // namespace blackjack
