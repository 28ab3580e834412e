/*
 * Turns layout properties into calls on a CBJProgressTimer. createNode makes the timer with its
 * default bar image; each handler then takes the one property it knows, provided the node is such
 * a timer, and passes the others to the base loader.
 */
#include "blackjack/ui/widget/CBJProgressTimerLoader.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/widget/CBJProgressTimer.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace blackjack
{
namespace ui
{

namespace
{
// A null name matches nothing, which keeps it away from strcmp; want must not be null.
bool Is(const char* name, const char* want)
{
    return name && std::strcmp(name, want) == 0;
}
} // namespace

CBJProgressTimerLoader* CBJProgressTimerLoader::loader()
{
    return QVTemplate::ui::Autoreleased(new CBJProgressTimerLoader());
}

engine::Node* CBJProgressTimerLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/)
{
    return CBJProgressTimer::create();
}

void CBJProgressTimerLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name,
                                                   float value, engine::LayoutReader* reader)
{
    auto* timer = dynamic_cast<CBJProgressTimer*>(node);
    // The value is handed on as it stands, with no range check here.
    if (timer && Is(name, "Percentage"))
        timer->setPercentage(value);
    else
        engine::NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void CBJProgressTimerLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                    const char* name, const char* value,
                                                    engine::LayoutReader* reader)
{
    auto* timer = dynamic_cast<CBJProgressTimer*>(node);
    if (timer && Is(name, "ImgPath"))
    {
        // An image that does not load leaves the current bar sprite in place, and the property
        // still counts as handled. A null value is tried as an empty path.
        if (engine::Sprite* sprite = engine::Sprite::create(value ? value : ""))
            timer->setSprite(sprite);
    }
    else
        engine::NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void CBJProgressTimerLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                     const char* name, int value,
                                                     engine::LayoutReader* reader)
{
    auto* timer = dynamic_cast<CBJProgressTimer*>(node);
    // The layout's integer is cast unchecked; SetEType compares it with eRadial alone, so 0 gives
    // a bar.
    if (timer && Is(name, "Type"))
        timer->SetEType(static_cast<CBJProgressTimer::EType>(value));
    else
        engine::NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

} // namespace ui
} // namespace blackjack
