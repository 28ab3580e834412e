/*
 * Lists the chips a user gets from several bonus sources and their sum. Init loads the layout,
 * then goes through the user's bonus items once, sending each to the labels of its source and
 * adding its reward to a running total. The table is used only to show the neighbouring steps of
 * source 0. The third source shares its place with a buy button, and one of the two is shown
 * depending on the quantity. Presses from menu items and from controls both end in
 * OnButtonPressed, which forwards them to the listener.
 */
#include "QVTemplate/ui/popup/CMhourBonusPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/utils/ChipsUtil.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

namespace {

// The value is a long long so that the chip total passes through the same helper as the int
// quantities; a label missing from the layout is skipped.
void SetNumber(CLabel* label, long long value)
{
    if (label)
        label->setString(utils::CStringUtil::Int64ToString(value));
}

} // namespace

std::string CMhourBonusPopupAbstract::s_strCCBPath = "ccb/MhourBonusPopup.ccbi";

CMhourBonusPopupAbstract* CMhourBonusPopupAbstract::MakePopup(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                                              storage::CBonusListPtr table)
{
    auto* popup = new CMhourBonusPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(bonus, table));
}

CMhourBonusPopupAbstract::CMhourBonusPopupAbstract()
    : m_pListener(nullptr),
      m_iTotal(0),
      m_pSrc3Layer(nullptr),
      m_pBuyPackageBtn(nullptr),
      m_pSrc1LastChipLabel(nullptr),
      m_pSrc1NowChipLabel(nullptr),
      m_pSrc1NextChipLabel(nullptr),
      m_pSrc1ChipLabel(nullptr),
      m_pSrc2QtyLabel(nullptr),
      m_pSrc2ChipLabel(nullptr),
      m_pSrc3QtyLabel(nullptr),
      m_pSrc3ChipLabel(nullptr),
      m_pTotalChipLabel(nullptr)
{
}

CMhourBonusPopupAbstract::~CMhourBonusPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pSrc3Layer);
    QV_RELEASE_MEMBER(m_pBuyPackageBtn);
    QV_RELEASE_MEMBER(m_pSrc1LastChipLabel);
    QV_RELEASE_MEMBER(m_pSrc1NowChipLabel);
    QV_RELEASE_MEMBER(m_pSrc1NextChipLabel);
    QV_RELEASE_MEMBER(m_pSrc1ChipLabel);
    QV_RELEASE_MEMBER(m_pSrc2QtyLabel);
    QV_RELEASE_MEMBER(m_pSrc2ChipLabel);
    QV_RELEASE_MEMBER(m_pSrc3QtyLabel);
    QV_RELEASE_MEMBER(m_pSrc3ChipLabel);
    QV_RELEASE_MEMBER(m_pTotalChipLabel);
}

// Finds a label by the name it has in the layout. The pairs are built on each call, so they hold
// the current pointers. Null means either an unknown name or a label the layout did not bind.
CLabel* CMhourBonusPopupAbstract::Label(const std::string& name) const
{
    const std::pair<const char*, CLabel*> labels[] = {
        {"Src1LastChipLabel", m_pSrc1LastChipLabel}, {"Src1NowChipLabel", m_pSrc1NowChipLabel},
        {"Src1NextChipLabel", m_pSrc1NextChipLabel}, {"Src1ChipLabel", m_pSrc1ChipLabel},
        {"Src2QtyLabel", m_pSrc2QtyLabel},           {"Src2ChipLabel", m_pSrc2ChipLabel},
        {"Src3QtyLabel", m_pSrc3QtyLabel},           {"Src3ChipLabel", m_pSrc3ChipLabel},
        {"TotalChipLabel", m_pTotalChipLabel}};
    for (const auto& l : labels)
        if (name == l.first)
            return l.second;
    return nullptr;
}

bool CMhourBonusPopupAbstract::Init(Poco::SharedPtr<storage::CUserMhourBonus> bonus, storage::CBonusListPtr table)
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Starts from the state without a third source, layer hidden and button shown; only an item
    // with source 2 and a positive quantity swaps them.
    if (m_pSrc3Layer)
        m_pSrc3Layer->setVisible(false);
    if (m_pBuyPackageBtn)
        m_pBuyPackageBtn->setVisible(true);
    // Starting from zero keeps a repeated Init from adding to an earlier total.
    m_iTotal = 0;
    // A missing table counts as having no steps, so the last and next labels keep the text of the
    // layout.
    const size_t steps = table.isNull() ? 0 : table->size();
    storage::CMhourBonusListPtr items = bonus.isNull() ? storage::CMhourBonusListPtr() : bonus->GetMhourBonusList();
    if (!items.isNull())
    {
        for (const Poco::SharedPtr<storage::CMhourBonus>& item : *items)
        {
            if (item.isNull())
                continue;
            // If two items have the same source, the later one overwrites the labels while both
            // count in the total.
            switch (item->GetSrc())
            {
            case 0:
            {
                // The quantity of source 0 is a step counted from 1, and the table is indexed from
                // 0. Quantity 3 gives step 2, so the last reward is entry 1 and the next is entry
                // 3. The current reward comes from the item, not from the table.
                const int step = item->GetSrcQty() - 1;
                SetNumber(m_pSrc1NowChipLabel, item->GetRwdQty());
                SetNumber(m_pSrc1ChipLabel, item->GetRwdQty());
                // The first step has nothing before it, hence step >= 1. The table must also reach
                // the current step: quantity 3 needs at least 3 entries.
                if (step >= 1 && steps >= static_cast<size_t>(step) + 1 && !(*table)[step - 1].isNull())
                    SetNumber(m_pSrc1LastChipLabel, (*table)[step - 1]->GetRwdQty());
                // Quantity 0 gives step -1, whose next reward is entry 0. The lower bound is
                // essential: step -2 would make the size test compare with 0, pass, and read entry
                // -1. At the last step, such as quantity 5 in a table of 5, the test needs 6
                // entries and the label is left alone.
                if (step >= -1 && steps >= static_cast<size_t>(step + 2) && !(*table)[step + 1].isNull())
                    SetNumber(m_pSrc1NextChipLabel, (*table)[step + 1]->GetRwdQty());
                break;
            }
            case 1:
                SetNumber(m_pSrc2QtyLabel, item->GetSrcQty());
                SetNumber(m_pSrc2ChipLabel, item->GetRwdQty());
                break;
            case 2:
                // With a quantity of 0 the buy button stays, although the item's reward is still
                // added to the total below.
                if (item->GetSrcQty() > 0)
                {
                    if (m_pSrc3Layer)
                        m_pSrc3Layer->setVisible(true);
                    if (m_pBuyPackageBtn)
                        m_pBuyPackageBtn->setVisible(false);
                    SetNumber(m_pSrc3QtyLabel, item->GetSrcQty());
                    SetNumber(m_pSrc3ChipLabel, item->GetRwdQty());
                }
                break;
            // A source without labels is not shown on its own but still counts in the total.
            default:
                break;
            }
            // Several sources can each give near what an int holds: the total is summed in chips.
            m_iTotal = utils::ChipsUtil::Plus(m_iTotal, item->GetRwdQty());
        }
    }
    // Written even when there were no items, so the label then reads 0.
    SetNumber(m_pTotalChipLabel, m_iTotal);
    return true;
}

void CMhourBonusPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

void CMhourBonusPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("CMhourBonusPopupAbstract::OnButtonPressed");
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

bool CMhourBonusPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The names must match those in the layout, and the nine label names are repeated in Label, so
    // a renamed label has to change in both places.
    ENGINE_BIND_MEMBER(target, name, node, "Src3Layer", engine::Layer, m_pSrc3Layer);
    ENGINE_BIND_MEMBER(target, name, node, "BuyPackageBtn", engine::MenuItem, m_pBuyPackageBtn);
    ENGINE_BIND_MEMBER(target, name, node, "Src1LastChipLabel", CLabel, m_pSrc1LastChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src1NowChipLabel", CLabel, m_pSrc1NowChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src1NextChipLabel", CLabel, m_pSrc1NextChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src1ChipLabel", CLabel, m_pSrc1ChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src2QtyLabel", CLabel, m_pSrc2QtyLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src2ChipLabel", CLabel, m_pSrc2ChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src3QtyLabel", CLabel, m_pSrc3QtyLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Src3ChipLabel", CLabel, m_pSrc3ChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TotalChipLabel", CLabel, m_pTotalChipLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CMhourBonusPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CMhourBonusPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CMhourBonusPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // The layout may attach the same name to a control instead of a menu item; ControlTagHandler
    // lets it reach the same method.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return ControlTagHandler<CMhourBonusPopupAbstract>(this, &CMhourBonusPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveControlSelector(target, name);
}

}} // namespace QVTemplate::ui
