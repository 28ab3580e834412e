// Answers of the Google Play billing bridge, on Java threads: each only stores and wakes.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/shop/googleplay/CListProductRunnable_GooglePlay.h"
#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopJniArrays.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/shop/googleplay/CResumePurchaseRunnable_GooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <jni.h>

using namespace QVFramework;

// The JVM finds this function by its name, which spells out the Java package, class and method.
// Renaming either side alone breaks the link, and extern "C" keeps the C++ compiler from altering
// the name.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListProductFinished(
    JNIEnv* env, jclass /*cls*/, jint resultCode, jobjectArray productIds, jobjectArray productDetails)
{
    std::vector<std::string> ids, details;
    CQVShopJniArrays::ReadPairs(env, productIds, productDetails, ids, details);
    CListProductRunnable_GooglePlay::Ptr p = CListProductRunnable_GooglePlay::GetInstance();
    // A late answer can be dropped here because it holds only product data, which another refresh
    // can request again.
    if (!p || !p->OnListProductFinished(static_cast<int>(resultCode), ids, details))
        QV_LOG_DEBUG("OnListProductFinished; no refresh waits; dropped");
}

// A purchase answer may stand for money already paid, so it is not simply dropped. The waiting
// purchase is asked first; if there is none, or it refuses because its wait is over, the shop gets
// the answer. One answer never goes to both.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnPurchaseFinished(
    JNIEnv* /*env*/, jclass /*cls*/, jint resultCode, jstring purchaseData, jstring signature)
{
    // The jstring references are valid only during this native call, so the text is copied into
    // strings before it is passed on.
    const std::string data = CJniEnv::jstring2string(purchaseData);
    const std::string sig = CJniEnv::jstring2string(signature);
    CPurchaseRunnable_GooglePlay::Ptr p = CPurchaseRunnable_GooglePlay::GetInstance();
    if (p && p->OnPurchaseFinished(static_cast<int>(resultCode), data, sig))
        return;
    if (CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance())
        shop->OnUnclaimedPurchase(static_cast<int>(resultCode), data, sig);
}

// Answers a listPurchased request. Purchase data and signatures come as two arrays that are read
// as pairs, and the resume that waits takes them all in one call.
extern "C" JNIEXPORT void JNICALL
Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListPurchasedFinished(JNIEnv* env, jclass /*cls*/,
                                                                                       jint resultCode,
                                                                                       jobjectArray purchaseData,
                                                                                       jobjectArray signatures)
{
    std::vector<std::string> data, sigs;
    CQVShopJniArrays::ReadPairs(env, purchaseData, signatures, data, sigs);
    CResumePurchaseRunnable_GooglePlay::Ptr p = CResumePurchaseRunnable_GooglePlay::GetInstance();
    if (!p || !p->OnListPurchasedFinished(static_cast<int>(resultCode), data, sigs))
        QV_LOG_DEBUG("OnListPurchasedFinished; no resume waits; dropped");
}

// This answer goes straight to the shop, not to a running operation. The purchase data travels
// with the result because nothing else here tells which consume has finished.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnConsumeFinished(
    JNIEnv* /*env*/, jclass /*cls*/, jint resultCode, jstring purchaseData)
{
    const std::string data = CJniEnv::jstring2string(purchaseData);
    if (CQVShop_AndroidGooglePlay* shop = CQVShop_AndroidGooglePlay::GetInstance())
        shop->OnConsumeFinished(static_cast<int>(resultCode), data);
}
