#pragma once
#include "QVTemplate/ui/popup/CMhourBonusPopupAbstract.h"

namespace QVTemplate { namespace ui { class CMenuItemImage; } }

namespace blackjack
{
namespace ui
{

// The multi-hour bonus popup whose claim button states the total and whose banner shows while a
// package can be bought.
class CBJMhourBonusPopup : public QVTemplate::ui::CMhourBonusPopupAbstract
{
public:
    static QVTemplate::ui::CMhourBonusPopupAbstract* MakePopup(Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus,
                                                               QVTemplate::storage::CBonusListPtr table);

    CBJMhourBonusPopup();
    ~CBJMhourBonusPopup() override;

    bool Init(Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus, QVTemplate::storage::CBonusListPtr table) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::Layer* GetBannerLayer() const { return m_pBannerLayer; }
    QVTemplate::ui::CMenuItemImage* GetClaimButton() const { return m_pClaimButton; }

private:
    engine::Layer* m_pBannerLayer;
    QVTemplate::ui::CMenuItemImage* m_pClaimButton;
};

} // namespace ui
} // namespace blackjack
