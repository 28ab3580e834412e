#pragma once
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "QVTemplate/ui/base/list/CBaseTableViewCell.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// One chat line: the sender's name, the text and a separator below.
class CChatMessageCellAbstract : public CBaseTableViewCell
{
public:
    static std::string s_strCCBPath;

    CChatMessageCellAbstract();
    ~CChatMessageCellAbstract() override;

    // Null when it cannot be built.
    static CChatMessageCellAbstract* MakeCell();

    virtual bool InitCell();
    // Back to an empty line with name and separator showing (a reused cell).
    virtual void Reset();
    virtual void SetChatMessageInfo(const Poco::SharedPtr<storage::CChatMessageInfo>& message);
    virtual void HideSeparator();
    virtual void HideNameLabel();

    CLabel* GetNameLabel() const { return m_pNameLabel; }
    CLabel* GetMessageLabel() const { return m_pMessageLabel; }
    engine::Sprite* GetSeparator() const { return m_pSeparator; }

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    CLabel* m_pNameLabel;
    CLabel* m_pMessageLabel;
    engine::Sprite* m_pSeparator;
};

}} // namespace QVTemplate::ui
