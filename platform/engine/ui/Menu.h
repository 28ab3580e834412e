#pragma once
// Holds menu items and presses them: a swallowing handler at kDefaultPriority, claiming
// a touch that lands on a visible, enabled item while the menu and its ancestors are
// visible and the menu is enabled. The item follows the finger; lifting it activates
// the item under it.

#include "engine/nodes/Layer.h"

#include <vector>

namespace engine {

class MenuItem;

class Menu : public Layer
{
public:
    static constexpr int kDefaultPriority = -128;
    enum State
    {
        kStateWaiting,
        kStateTrackingTouch,
    };

    static Menu* create();
    // Null-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    int getHandlerPriority() const { return getTouchPriority(); }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

protected:
    // Topmost visible, enabled item under the touch.
    virtual MenuItem* itemForTouch(Touch* touch);
    // Points the slot at the item, holding a reference to it: an item taken out of the menu while
    // a touch is on it (or while a subclass keeps it chosen) is never used after it is freed.
    static void hold(MenuItem*& slot, MenuItem* item);
    State m_state = kStateWaiting;
    MenuItem* m_selectedItem = nullptr; // held
    bool m_enabled = true;
};

} // namespace engine
