#include "QVTemplate/controller/gift/CGiftConsumer.h"

#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CPlayerManager.h"

namespace QVTemplate
{
namespace controller
{

CGiftConsumer::CGiftConsumer(const Poco::AutoPtr<manager::CPlayerManager>& players,
                             const Poco::SharedPtr<manager::CGiftManager>& gifts)
    : m_spPlayers(players), m_spGifts(gifts), m_pHandler(nullptr)
{
}

CGiftConsumer::~CGiftConsumer() {}

void CGiftConsumer::Init(const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool)
{
    m_spIdentity = identity;
}

} // namespace controller
} // namespace QVTemplate
