#pragma once
#include "engine/ui/EditBox.h"

namespace QVTemplate { namespace ui {

// The single-line text input of the screens: 400 x 40 over "media/blank.png" unless a layout
// file or the screen sizes it.
class CEditBox : public engine::EditBox
{
public:
    static CEditBox* create();

    bool init() override;
    // Moves the box to the position and its native field to the position plus the offset.
    virtual void SetPosition(const engine::Point& position, const engine::Point& offset);
    // The native field's size and the box's preferred size; the field follows the box.
    void SetSize(const engine::Size& size);
};

}} // namespace QVTemplate::ui
