/*
 * Runs one touch at a time through a waiting and a tracking state, keeping two items apart: the
 * pressed one, which follows the touch, and the chosen one, which outlives it. onTouchBegan
 * changes only how items are drawn and records the pressed item; onTouchEnded is where a touch
 * changes the choice and runs a callback. Cancelling or leaving the stage goes through Abandon,
 * which puts the drawing back to the choice. Selection by code skips all this and sets the choice
 * directly.
 */
#include "QVTemplate/ui/base/menu/CRadioMenu.h"

#include "QVTemplate/ui/base/menu/MenuItemList.h"

#include "engine/base/Assert.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

// The list must end with a null pointer, since MenuItemsFromList reads arguments until it meets
// one.
CRadioMenu* CRadioMenu::create(engine::MenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    std::vector<engine::MenuItem*> items = MenuItemsFromList(item, args);
    va_end(args);
    return MakeMenuWithItems<CRadioMenu>(items);
}

CRadioMenu* CRadioMenu::create()
{
    return create(nullptr);
}

CRadioMenu::CRadioMenu() : m_pPressedItem(nullptr), m_bAllowUnselected(false) {}

CRadioMenu::~CRadioMenu()
{
    hold(m_pPressedItem, nullptr);
}

engine::MenuItem* CRadioMenu::getSelectedItem()
{
    return m_pPressedItem;
}

// The old item is released before the new one is drawn, so passing the current item again leaves
// it drawn selected. Null clears the choice.
void CRadioMenu::setSelectedItem(engine::MenuItem* item)
{
    if (m_selectedItem)
        m_selectedItem->unselected();
    hold(m_selectedItem, item);
    if (m_selectedItem)
        m_selectedItem->selected();
}

void CRadioMenu::SetAllowUnselected(const bool& allow) { m_bAllowUnselected = allow; }
const bool& CRadioMenu::GetAllowUnselected() const { return m_bAllowUnselected; }
bool& CRadioMenu::GetAllowUnselected() { return m_bAllowUnselected; }

// The index counts all children; one past the end, or a child that is not a menu item, gives null,
// and setSelectedItemByIdx then keeps the choice.
engine::MenuItem* CRadioMenu::GetItemByIdx(unsigned index)
{
    if (index >= getChildrenCount())
        return nullptr;
    return dynamic_cast<engine::MenuItem*>(getChildren()[index]);
}

void CRadioMenu::setSelectedItemByIdx(unsigned index)
{
    if (engine::MenuItem* item = GetItemByIdx(index))
        setSelectedItem(item);
}

void CRadioMenu::setDefaultSelectedItem()
{
    setSelectedItemByIdx(0);
}

void CRadioMenu::Reset()
{
    if (!m_bAllowUnselected)
    {
        setDefaultSelectedItem();
        return;
    }
    if (m_selectedItem)
        m_selectedItem->unselected();
}

void CRadioMenu::CheckTracking(const char* function, int line)
{
    if (m_state != kStateTrackingTouch)
        engine::Assert::fail(__FILE__, function, line);
}

bool CRadioMenu::onTouchBegan(engine::Touch* touch)
{
    // A second finger is refused while the first is still tracked.
    if (m_state != kStateWaiting || !isVisibleInTree() || !m_enabled)
        return false;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    if (m_bAllowUnselected && item == m_selectedItem)
    {
        m_selectedItem->unselected();
    }
    else
    {
        // With A chosen and B pressed, B is drawn selected and A released, yet A stays the chosen
        // item until the touch ends.
        item->selected();
        if (m_selectedItem && m_selectedItem != item)
            m_selectedItem->unselected();
    }
    hold(m_pPressedItem, item);
    m_state = kStateTrackingTouch;
    return true;
}

void CRadioMenu::onTouchMoved(engine::Touch* touch)
{
    CheckTracking(__FUNCTION__, __LINE__);
    engine::MenuItem* item = itemForTouch(touch);
    if (item == m_pPressedItem || !item)
        return;
    if (m_pPressedItem)
        m_pPressedItem->unselected();
    // Without allow-unselected the press moves along with the finger; with it, the item first
    // pressed stays the pressed one.
    if (!m_bAllowUnselected)
    {
        item->selected();
        hold(m_pPressedItem, item);
    }
}

void CRadioMenu::onTouchEnded(engine::Touch* touch)
{
    CheckTracking(__FUNCTION__, __LINE__);
    engine::MenuItem* item = itemForTouch(touch);
    if (item && item != m_pPressedItem)
    {
        // Lifted over another item: nothing is chosen, the current item shows again.
        if (m_selectedItem && m_selectedItem != m_pPressedItem)
            m_selectedItem->selected();
        if (m_pPressedItem)
            m_pPressedItem->unselected();
    }
    else if (m_bAllowUnselected && item && item == m_selectedItem)
    {
        m_selectedItem->activate();
        hold(m_selectedItem, nullptr);
    }
    else if (m_pPressedItem && m_pPressedItem->getParent() == this)
    {
        // The choice is stored before the callback runs and the pressed item cleared after it, so
        // both getters return this item inside the callback.
        hold(m_selectedItem, m_pPressedItem);
        m_pPressedItem->activate();
    }
    else if (m_pPressedItem)
    {
        // Taken out of the menu during the touch: nothing is chosen.
        m_pPressedItem->unselected();
        if (m_selectedItem)
            m_selectedItem->selected();
    }
    hold(m_pPressedItem, nullptr);
    m_state = kStateWaiting;
}

void CRadioMenu::onTouchCancelled(engine::Touch*)
{
    CheckTracking(__FUNCTION__, __LINE__);
    Abandon();
}

void CRadioMenu::onExit()
{
    // A touch in progress is abandoned; the choice itself survives leaving the stage.
    if (m_state == kStateTrackingTouch)
        Abandon();
    engine::Layer::onExit();
}

// The pressed item is released first: when it is also the chosen one, the second step draws it
// selected again.
void CRadioMenu::Abandon()
{
    if (m_pPressedItem)
        m_pPressedItem->unselected();
    if (m_selectedItem)
        m_selectedItem->selected();
    hold(m_pPressedItem, nullptr);
    m_state = kStateWaiting;
}

}} // namespace QVTemplate::ui
