#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileGiftsCellLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// A received gift of the gifts tab with the game's gift picture.
class CBJPlayerProfileGiftsCellLayer : public QVTemplate::ui::CPlayerProfileGiftsCellLayerAbstract
{
public:
    static QVTemplate::ui::CPlayerProfileGiftsCellLayerAbstract*
    MakeLayerWithData(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift, Poco::SharedPtr<QVTemplate::storage::CItem> item);

    bool InitWithData(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift,
                      Poco::SharedPtr<QVTemplate::storage::CItem> item) override;
    void RefreshItem(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift,
                     Poco::SharedPtr<QVTemplate::storage::CItem> item) override;
};

} // namespace ui
} // namespace blackjack
