/*
 * Builds the screens' text input and keeps the box and its native field in step when either is
 * moved or resized through the methods here. create() gives the default box, and MakeFormBox()
 * then sizes and styles it.
 */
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

CEditBox* CEditBox::MakeFormBox(const engine::Size& size, int inputMode, int fontSize, int maxLength)
{
    CEditBox* box = create();
    if (!box)
        return nullptr;
    box->SetSize(size);
    box->setReturnType(1);
    box->setInputMode(inputMode);
    box->setFontColor(engine::Color3B(0, 0, 0));
    box->setFontSize(fontSize);
    box->setPlaceholderFontColor(engine::Color3B(166, 166, 166));
    box->setPlaceHolder("");
    box->setMaxLength(maxLength);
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
    // Puts the native field back on the box itself, dropping an offset given to SetPosition(), so
    // size the box first and position it afterwards.
    setNativeFieldPosition(getPosition());
}

}} // namespace QVTemplate::ui
