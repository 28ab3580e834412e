/*
 * Turns a touch into a press on one child item. onTouchBegan picks the item and starts tracking,
 * onTouchMoved switches the selection as the finger crosses items, and ending, cancelling or
 * leaving the scene returns the menu to waiting. The chosen item sits in m_selectedItem together
 * with a reference, so the slot is changed through hold(), except where onTouchEnded takes that
 * reference over. The align methods place the children around the menu's own origin.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Director.h"
#include "engine/ui/MenuItem.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"

#include <cstdarg>

namespace engine {

Menu* Menu::create()
{
    return createWithArray({});
}

Menu* Menu::create(MenuItem* item, ...)
{
    std::vector<MenuItem*> items;
    va_list ap;
    va_start(ap, item);
    // A null first item ends the loop at once and gives an empty menu.
    for (MenuItem* i = item; i; i = va_arg(ap, MenuItem*))
        items.push_back(i);
    va_end(ap);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* m = new Menu();
    if (!m->initWithArray(items))
    {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Menu::~Menu()
{
    hold(m_selectedItem, nullptr);
}

void Menu::hold(MenuItem*& slot, MenuItem* item)
{
    if (slot == item)
        return;
    // The new item is retained and stored before the old one is released, so the slot is already
    // valid if that release destroys the old item.
    if (item)
        item->retain();
    MenuItem* old = slot;
    slot = item;
    if (old)
        old->release();
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    m_touchEnabled = true;
    m_touchPriority = kDefaultPriority;
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    // Later items get a higher z order, so where two overlap, the backward walk in itemForTouch
    // meets the later one first.
    for (MenuItem* i : items)
        addChild(i, z++);
    return true;
}

void Menu::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

MenuItem* Menu::itemForTouch(Touch* touch)
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // The test runs in the item's own space, so the item's position and scale are already
        // accounted for.
        Point local = item->convertToNodeSpace(touch->getLocation());
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch)
{
    // While one touch is tracked the state is not waiting, so a second touch is refused.
    if (m_state != kStateWaiting || !m_enabled || !isVisibleInTree())
        return false;
    hold(m_selectedItem, itemForTouch(touch));
    if (!m_selectedItem)
        return false;
    m_selectedItem->selected();
    m_state = kStateTrackingTouch;
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    MenuItem* current = itemForTouch(touch);
    // Off all items both sides are null and nothing changes. Sliding off an item empties the slot
    // but tracking goes on, so the finger can come back.
    if (current == m_selectedItem)
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    hold(m_selectedItem, current);
    if (m_selectedItem)
        m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*)
{
    // State and slot are cleared before the callback, so if it removes the menu, onExit finds no
    // touch left to undo.
    m_state = kStateWaiting;
    MenuItem* item = m_selectedItem; // the slot's reference passes to this call
    m_selectedItem = nullptr;
    if (!item)
        return;
    // An item taken out of the menu during the touch is released without being activated.
    if (item->getParent() == this)
    {
        retain(); // the callback may remove the menu
        item->unselected();
        item->activate();
        autorelease();
    }
    item->release();
}

void Menu::onTouchCancelled(Touch*)
{
    if (m_selectedItem)
        m_selectedItem->unselected();
    hold(m_selectedItem, nullptr);
    m_state = kStateWaiting;
}

void Menu::onExit()
{
    if (m_state == kStateTrackingTouch)
    {
        if (m_selectedItem)
            m_selectedItem->unselected();
        m_state = kStateWaiting;
        hold(m_selectedItem, nullptr);
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding)
{
    // Starting at minus one padding cancels the extra one the loop adds. Two items 20 high with
    // padding 5 give -5 + 25 + 25 = 45, so their centres land at 12.5 and -12.5.
    float height = -padding;
    for (Node* c : m_children)
        height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : m_children)
    {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    float width = -padding;
    for (Node* c : m_children)
        width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : m_children)
    {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace engine
