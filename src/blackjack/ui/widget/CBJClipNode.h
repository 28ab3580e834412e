#pragma once
#include "QVTemplate/ui/base/clip/CClipNode.h"

namespace blackjack
{
namespace ui
{

// The card holder's clip: the template's clip node under the table's names.
class CBJClipNode : public QVTemplate::ui::CClipNode
{
public:
    // Autoreleased, clipping off.
    static CBJClipNode* Create();

    virtual bool getClipsToBounds() const { return GetClipsToBounds(); }
    virtual void setClipsToBounds(bool clips) { SetClipsToBounds(clips); }
};

} // namespace ui
} // namespace blackjack
