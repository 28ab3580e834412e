#pragma once
#include "engine/ui/EditBox.h"

namespace QVTemplate { namespace ui {

// The single-line text input of the screens: 400 x 40 over "media/blank.png" unless a layout
// file or the screen sizes it.
class CEditBox : public engine::EditBox
{
public:
    static CEditBox* create();
    // A form's box made in code over a nine-slice "media/blank.png": Done key, black text of that
    // size, an empty grey (166, 166, 166) placeholder, at most maxLength characters.
    static CEditBox* MakeFormBox(const engine::Size& size, int inputMode, int fontSize, int maxLength);

    bool init() override;
    // Moves the box to the position and its native field to the position plus the offset.
    virtual void SetPosition(const engine::Point& position, const engine::Point& offset);
    // The native field's size and the box's preferred size; the field follows the box.
    void SetSize(const engine::Size& size);
};

}} // namespace QVTemplate::ui
