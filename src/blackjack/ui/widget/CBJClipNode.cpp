/*
 * Creates the node, initialises it and returns it autoreleased; whoever keeps it must retain it.
 */
#include "blackjack/ui/widget/CBJClipNode.h"

namespace blackjack
{
namespace ui
{

CBJClipNode* CBJClipNode::Create()
{
    CBJClipNode* node = new CBJClipNode();
    node->init();
    node->autorelease();
    return node;
}

} // namespace ui
} // namespace blackjack
