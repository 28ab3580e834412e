/*
 * Builds a chat line from a layout file and fills it from a message. MakeCell creates the cell and
 * InitCell loads the layout, which hands its named nodes to onAssignMember; Reset then brings them
 * to their blank state. A node the layout lacks stays null, so the methods test each pointer
 * before they use it.
 */
#include "QVTemplate/ui/chat/CChatMessageCellAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

// Public and writable, so another layout can be set; it applies to cells built afterwards.
std::string CChatMessageCellAbstract::s_strCCBPath = "ccb/ChatMessageCell.ccbi";

CChatMessageCellAbstract::CChatMessageCellAbstract()
    : m_pNameLabel(nullptr), m_pMessageLabel(nullptr), m_pSeparator(nullptr)
{
}

CChatMessageCellAbstract::~CChatMessageCellAbstract()
{
    QV_RELEASE_MEMBER(m_pNameLabel);
    QV_RELEASE_MEMBER(m_pMessageLabel);
    QV_RELEASE_MEMBER(m_pSeparator);
}

CChatMessageCellAbstract* CChatMessageCellAbstract::MakeCell()
{
    auto* cell = new CChatMessageCellAbstract();
    return AutoreleasedIf(cell, cell->InitCell());
}

bool CChatMessageCellAbstract::InitCell()
{
    if (!CBaseTableViewCell::Init())
        return false;
    // Has to come before Reset, which can blank only nodes that are already bound.
    AddCCBNode(s_strCCBPath);
    Reset();
    return true;
}

void CChatMessageCellAbstract::Reset()
{
    if (m_pNameLabel)
    {
        m_pNameLabel->setString("");
        m_pNameLabel->setVisible(true);
    }
    if (m_pMessageLabel)
        m_pMessageLabel->setString("");
    if (m_pSeparator)
        m_pSeparator->setVisible(true);
}

// A null message leaves the cell as it was, including any text from an earlier message.
void CChatMessageCellAbstract::SetChatMessageInfo(const Poco::SharedPtr<storage::CChatMessageInfo>& message)
{
    if (!message)
        return;
    if (m_pNameLabel)
    {
        m_pNameLabel->setString(message->GetName());
        // Without a custom colour the label's present colour is left untouched.
        if (message->IsNameColorCustom())
        {
            const auto& c = message->GetNameColor();
            m_pNameLabel->setColor(engine::Color3B(c.r, c.g, c.b));
        }
    }
    if (m_pMessageLabel)
    {
        m_pMessageLabel->setString(message->GetMessage());
        if (message->IsMessageColorCustom())
        {
            const auto& c = message->GetMessageColor();
            m_pMessageLabel->setColor(engine::Color3B(c.r, c.g, c.b));
        }
    }
}

// Lasts until the next Reset, which shows the separator again; HideNameLabel works the same way.
void CChatMessageCellAbstract::HideSeparator()
{
    if (m_pSeparator)
        m_pSeparator->setVisible(false);
}

void CChatMessageCellAbstract::HideNameLabel()
{
    if (m_pNameLabel)
        m_pNameLabel->setVisible(false);
}

bool CChatMessageCellAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "NameLabel", CLabel, m_pNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "MessageLabel", CLabel, m_pMessageLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Separator", engine::Sprite, m_pSeparator);
    return CBaseTableViewCell::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
