// Answers of the Amazon purchasing bridge, on Java threads: each only stores and wakes.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/shop/amazon/CListProductRunnable_AmazonIAP.h"
#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVShopJniArrays.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <jni.h>

using namespace QVFramework;

// Offers the store's answer first to the waiting purchase. If none claims it, the shop gets it,
// because an answer that comes after the timeout may still mean the player has paid.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnPurchaseFinished(
    JNIEnv* /*env*/, jclass /*cls*/, jint resultCode, jstring requestId, jstring purchaseToken, jstring userId)
{
    const std::string request = CJniEnv::jstring2string(requestId);
    const std::string token = CJniEnv::jstring2string(purchaseToken);
    const std::string user = CJniEnv::jstring2string(userId);
    // This shared pointer keeps the purchase alive during the call, even if its own thread
    // finishes and empties the slot meanwhile.
    CPurchaseRunnable_AmazonIAP::Ptr p = CPurchaseRunnable_AmazonIAP::GetInstance();
    if (p && p->OnPurchaseFinished(static_cast<int>(resultCode), request, token, user))
        return;
    // Null until a shop has been constructed; the answer is then dropped.
    if (CQVShop_AmazonIAP* shop = CQVShop_AmazonIAP::GetInstance())
        shop->OnUnclaimedPurchase(static_cast<int>(resultCode), request, token, user);
}

// Unlike a purchase answer, a late product answer can be dropped: no payment hangs on it, and the
// next refresh asks the store again.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnListProductFinished(
    JNIEnv* env, jclass /*cls*/, jint resultCode, jobjectArray productIds, jobjectArray productDetails)
{
    std::vector<std::string> ids, details;
    CQVShopJniArrays::ReadPairs(env, productIds, productDetails, ids, details);
    CListProductRunnable_AmazonIAP::Ptr p = CListProductRunnable_AmazonIAP::GetInstance();
    if (!p || !p->OnListProductFinished(static_cast<int>(resultCode), ids, details))
        QV_LOG_DEBUG("OnListProductFinished; no refresh waits; dropped");
}
