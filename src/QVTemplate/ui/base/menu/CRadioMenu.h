#pragma once
#include <vector>

#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/MenuLoader.h"
#include "engine/ui/Menu.h"

namespace QVTemplate { namespace ui {

// A menu whose items form a radio group (tab bars): the pressed item becomes the current one and
// stays drawn selected, the previous one is released. With allow-unselected, pressing the current
// item again clears the choice. Selecting by code never runs an item's callback.
class CRadioMenu : public engine::Menu, public TNodeBindable<CRadioMenu, engine::MenuLoader>
{
public:
    // Null-terminated list of items.
    static CRadioMenu* create(engine::MenuItem* item, ...);
    static CRadioMenu* create();

    CRadioMenu();
    ~CRadioMenu() override;

    // The item under the finger: inside the callback of the item being activated, that item;
    // between touches null.
    virtual engine::MenuItem* getSelectedItem();
    virtual void setSelectedItem(engine::MenuItem* item);
    virtual void SetAllowUnselected(const bool& allow);
    virtual const bool& GetAllowUnselected() const;
    virtual bool& GetAllowUnselected();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

    void setDefaultSelectedItem();
    void Reset();
    void setSelectedItemByIdx(unsigned index);
    engine::MenuItem* GetItemByIdx(unsigned index);
    // The chosen item (drawn selected), or null.
    engine::MenuItem* GetCurrentItem() const { return m_selectedItem; }

private:
    void CheckTracking(const char* function, int line);
    void Abandon();

    engine::MenuItem* m_pPressedItem; // held while the finger is on it
    bool m_bAllowUnselected;
};

}} // namespace QVTemplate::ui
