/*
 * Announces a new level together with a sentence that lists its rewards. Init stores the four
 * numbers, loads the layout and then fills the two labels, taking the sentence from RewardText.
 * Menu items and the close control use different resolvers: the first lead to the listener, the
 * second to Close.
 */
#include "QVTemplate/ui/popup/CLevelUpPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/ui/Control.h"

namespace QVTemplate { namespace ui {

std::string CLevelUpPopupAbstract::s_strCCBPath = "ccb/LevelUpPopup.ccbi";
// Code that creates the popup through this pointer can be given another builder; MakePopup does
// not consult it.
CLevelUpPopupAbstract* (*CLevelUpPopupAbstract::s_fpCreateLevelUpPopup)(int, int, int, int) = &CreateLevelUpPopup;

CLevelUpPopupAbstract* CreateLevelUpPopup(int level, int chips, int gold, int tickets)
{
    return CLevelUpPopupAbstract::MakePopup(level, chips, gold, tickets);
}

namespace {

// The unit brings its own leading space, and the plural is a plain "s" for amounts above 1: 1
// gives "1 ticket", 2 gives "2 tickets" and 0 would give "0 ticket".
std::string AmountText(int amount, const char* unit)
{
    std::string text = utils::CStringUtil::FormatNumber(amount, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000) + unit;
    if (amount > 1)
        text += "s";
    return text;
}

} // namespace

// Picks the joining words by which amounts are present. Chips 500, gold 2 and tickets 0 give "2
// golds & 500 chips!", while chips 0, gold 2 and tickets 1 give "2 golds & 1 ticket!". The comma
// appears only when all three are there.
std::string CLevelUpPopupAbstract::RewardText(int chips, int gold, int tickets)
{
    // All three parts are formatted up front, even those the branches below leave out.
    const std::string c = AmountText(chips, " chip");
    const std::string g = AmountText(gold, " gold");
    const std::string t = AmountText(tickets, " ticket");
    std::string text;
    if (chips >= 1)
    {
        if (gold >= 1 && tickets >= 1)
            text = g + "," + t + " & " + c;
        else if (gold >= 1 && tickets == 0)
            text = g + " & " + c;
        else if (gold == 0 && tickets >= 1)
            text = t + " & " + c;
        else
            text = c;
    }
    else if (gold > 0 && tickets > 0)
        text = g + " & " + t;
    else if (gold > 0 && tickets == 0)
        text = g;
    else if (gold <= 0 && tickets > 0)
        text = t;
    // With no reward the text stays empty, so the label does not show a lone "!".
    if (!text.empty())
        text += "!";
    return text;
}

CLevelUpPopupAbstract* CLevelUpPopupAbstract::MakePopup(int level, int chips, int gold, int tickets)
{
    auto* popup = new CLevelUpPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(level, chips, gold, tickets));
}

CLevelUpPopupAbstract::CLevelUpPopupAbstract()
    : m_iLevel(0),
      m_iChips(0),
      m_iGold(0),
      m_iTickets(0),
      m_pLevelLabel(nullptr),
      m_pRewardLabel(nullptr),
      m_pListener(nullptr)
{
}

CLevelUpPopupAbstract::~CLevelUpPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pLevelLabel);
    QV_RELEASE_MEMBER(m_pRewardLabel);
}

bool CLevelUpPopupAbstract::Init(int level, int chips, int gold, int tickets)
{
    m_iLevel = level;
    m_iChips = chips;
    m_iGold = gold;
    m_iTickets = tickets;
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The labels exist only once the layout is loaded, and either may be missing without making
    // Init fail.
    if (m_pRewardLabel)
        m_pRewardLabel->setString(RewardText(chips, gold, tickets));
    if (m_pLevelLabel)
        m_pLevelLabel->setString(utils::CStringUtil::IntToString(level));
    return true;
}

void CLevelUpPopupAbstract::OnClosePressed(engine::Object*, unsigned)
{
    // The close control is handled here alone; this method sends the listener nothing.
    Close();
}

void CLevelUpPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

void CLevelUpPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Begin");
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("End");
}

engine::MenuHandler CLevelUpPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CLevelUpPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CLevelUpPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // This handler receives a control event rather than an item's tag, so it is wrapped by
    // controlHandler and not by MenuTagHandler.
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return engine::controlHandler(this, &CLevelUpPopupAbstract::OnClosePressed);
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CLevelUpPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "LevelLabel", CLabel, m_pLevelLabel);
    ENGINE_BIND_MEMBER(target, name, node, "RewardLabel", CLabel, m_pRewardLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
