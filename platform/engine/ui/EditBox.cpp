/*
 * Keeps the text of an input field and tracks whether it is being edited, telling the delegate of
 * the steps. Text that is set, typed or already held when the limit changes passes through clip,
 * so m_text stays valid UTF-8 within the limit. Editing starts with a touch released inside the
 * box or with typing, and ends in pressReturn, with m_editing gating the calls.
 */
#include "engine/ui/EditBox.h"

#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/touch/Touch.h"

#include <utf8.h>

namespace engine {

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite*, Scale9Sprite*)
{
    auto* e = new EditBox();
    if (!e->initWithSizeAndBackgroundSprite(size, normal))
    {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal)
{
    if (!initWithLabelAndBackgroundSprite(Label::create(), normal ? normal : Scale9Sprite::create()))
        return false;
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    return true;
}

std::string EditBox::clip(const std::string& text) const
{
    std::string valid;
    // Repaired first, so utf8::next below meets no bad sequence. The cut then falls between code
    // points: a limit of 3 turns "añbc" into "añb", which is 4 bytes.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    if (m_maxLength <= 0)
        return valid;
    auto it = valid.begin();
    for (int n = 0; n < m_maxLength && it != valid.end(); ++n)
        utf8::next(it, valid.end());
    return std::string(valid.begin(), it);
}

void EditBox::setText(const std::string& text)
{
    // The delegate is not told; only typeText reports a change.
    m_text = clip(text);
}

void EditBox::setMaxLength(int length)
{
    m_maxLength = length;
    m_text = clip(m_text);
}

void EditBox::setNativeFieldPosition(const Point& p)
{
    m_nativeSet = true;
    m_nativePosition = p;
}

Point EditBox::getNativeFieldPosition() const
{
    return m_nativeSet ? m_nativePosition : convertToWorldSpace(Point());
}

void EditBox::setNativeFieldSize(const Size& size)
{
    m_nativeSizeSet = true;
    m_nativeSize = size;
}

Size EditBox::getNativeFieldSize() const
{
    return m_nativeSizeSet ? m_nativeSize : getPreferredSize();
}

void EditBox::beginEditing()
{
    if (m_editing || !m_enabled)
        return;
    m_editing = true;
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text)
{
    beginEditing();
    // Still false for a disabled box, or when the delegate ended editing from its begin callback.
    if (!m_editing)
        return;
    m_text = clip(m_text + text);
    if (m_delegate)
        m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::pressReturn()
{
    if (!m_editing)
        return;
    // Cleared before the callbacks, so the delegate may start editing again from them.
    m_editing = false;
    retain();
    if (m_delegate)
        m_delegate->editBoxEditingDidEnd(this);
    // Tested again because the first callback may have cleared the delegate.
    if (m_delegate)
        m_delegate->editBoxReturn(this);
    autorelease();
}

void EditBox::onTouchEnded(Touch* touch)
{
    // Taken first, as handlers run by the base call may move the box.
    bool inside = isTouchInside(touch);
    ControlButton::onTouchEnded(touch);
    if (inside)
        beginEditing();
}

} // namespace engine
