#include "QVTemplate/ui/base/edit/CEditBox.h"

#include "engine/nodes/Scale9Sprite.h"

namespace QVTemplate { namespace ui {

CEditBox* CEditBox::create()
{
    CEditBox* box = new CEditBox();
    if (!box->init())
    {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool CEditBox::init()
{
    // A missing picture leaves the engine's empty background.
    return initWithSizeAndBackgroundSprite(engine::Size(400.0f, 40.0f), engine::Scale9Sprite::create("media/blank.png"));
}

void CEditBox::SetPosition(const engine::Point& position, const engine::Point& offset)
{
    setPosition(position);
    setNativeFieldPosition(engine::Point(position.x + offset.x, position.y + offset.y));
}

void CEditBox::SetSize(const engine::Size& size)
{
    setNativeFieldSize(size);
    setPreferredSize(size);
    setNativeFieldPosition(getPosition());
}

}} // namespace QVTemplate::ui
