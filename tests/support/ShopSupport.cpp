/*
 * Connects the app's shop code to a local payment peer and signs the Google Play shop in. The
 * shop's server settings are static, so one peer serves the whole process; SignInShop copies the
 * stored log-in token, which must be there before the call.
 */
#include "support/ShopSupport.h"

#include "support/ScreenTest.h"

#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CCore.h"

#include <string>

namespace screentest {

// m_server is declared before m_payment, so it already exists when install runs here.
PaymentPeer::PaymentPeer() : m_payment(&m_server.install<testserver::Payment>())
{
    m_server.start();
    QVFramework::CQVShopServerApiUtils::SetServerApiScheme("http");
    QVFramework::CQVShopServerApiUtils::SetServerApiHost("127.0.0.1:" + std::to_string(m_server.port()));
    QVFramework::CQVShopServerApiUtils::SetServerApiPath(testserver::Payment::kPath);
}

void SignInShop(long long pid)
{
    std::string token;
    QVTemplate::manager::CCore::GetInstance()->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    QVFramework::IQVShop* shop =
        QVFramework::CQVShopFactory::GetInstance(QVFramework::CQVShopFactory::QVSHOP_GOOGLEPLAY);
    shop->SetToken(token);
    shop->SetUserId(std::to_string(pid));
}

} // namespace screentest
