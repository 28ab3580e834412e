/*
 * Holds up to three image children and shows the one that fits the enabled and selected flags. The
 * image setters go through replaceImage, which moves references and parentage, and then refresh
 * visibility. State changes call the base class first, so the flags are current when the image is
 * chosen. One node may fill several slots.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

namespace {
constexpr int kNormalTag = 0x1000;
constexpr int kSelectedTag = 0x1001;
constexpr int kDisabledTag = 0x1002;
} // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuHandler handler)
{
    auto* i = new MenuItemSprite();
    i->initWithImages(normal, selected, disabled, std::move(handler));
    i->autorelease();
    return i;
}

MenuItemSprite* MenuItemSprite::create()
{
    return create(nullptr, nullptr, nullptr, nullptr);
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuHandler handler)
{
    MenuItem::init();
    m_handler = std::move(handler);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

MenuItemSprite::~MenuItemSprite()
{
    // A node used in two slots was retained twice, so it is released once for each slot.
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image)
            image->release();
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag)
{
    if (slot == image)
        return;
    Node* old = slot;
    if (image)
        image->retain(); // the slot's own reference
    slot = image;
    if (image && image->getParent() != this)
    {
        // The reference taken above keeps the image alive while it leaves its former parent.
        if (image->getParent())
            image->removeFromParentAndCleanup(true);
        addChildDirect(image, 0, tag);
    }
    if (image)
    {
        // With its corner at the item's origin, the normal image covers exactly the area that
        // takes touches.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(0, 0);
    }
    // Swapping images between states leaves the old one in use by another state.
    if (old && old != m_normal && old != m_selectedImage && old != m_disabled && old->getParent() == this)
        removeChild(old, true);
    // Released only after the removal above, so the node still exists while it is being detached.
    if (old)
        old->release();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normal, image, kNormalTag);
    // Clearing the normal image keeps the previous size.
    if (m_normal)
        setContentSize(m_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabled, image, kDisabledTag);
    updateImagesVisibility();
}

Node* MenuItemSprite::getShownImage() const
{
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n && n->isVisible())
            return n;
    return nullptr;
}

void MenuItemSprite::updateImagesVisibility()
{
    // Disabled goes before selected: an item that is both shows the disabled image, or the normal
    // one if there is none.
    Node* show = m_normal;
    if (!m_enabled && m_disabled)
        show = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage)
        show = m_selectedImage;
    // Comparing nodes rather than slots gives a node shared by two slots the same answer both
    // times.
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n)
            n->setVisible(n == show);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

} // namespace engine
