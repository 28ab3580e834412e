#pragma once
#include "QVTemplate/controller/CLobbyControllerAbstract.h"

namespace blackjack
{
namespace controller
{

// The game's lobby controller. So far the template's behaviour; the game configuration completes
// it (the out-of-chips offer and taking the user to the chosen table).
class CBJLobbyController : public QVTemplate::controller::CLobbyControllerAbstract
{
public:
    // Set by a table left for want of chips: the lobby then offers chips.
    virtual void SetIsShowOutOfChipsPopup(bool show) { m_bIsShowOutOfChipsPopup = show; }
    virtual bool GetIsShowOutOfChipsPopup() const { return m_bIsShowOutOfChipsPopup; }

private:
    bool m_bIsShowOutOfChipsPopup = false;
};

// The game's factory for the main menu scene's lobby-controller hook.
Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CreateBJLobbyController();

} // namespace controller
} // namespace blackjack
