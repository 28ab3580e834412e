/*
 * Centres the design area in the window and runs a loading overlay shared by overlapping requests.
 * The addChild overloads all end in the three-argument one, which applies the offset. ShowLoading
 * creates the overlay if there is none and raises the count; RemoveLoading lowers it and acts on
 * the overlay when it reaches zero, so the calls must be paired. The overlay hangs under the
 * running scene, while this scene holds its own reference to it.
 */
#include "QVTemplate/ui/base/layer/CBaseScene.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/ui/CXSLoadingAbstract.h"
#include "QVTemplate/ui/base/layer/CLoadingLayer.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

// Overlays are created through these two pointers, so assigning another function changes the
// overlay for every scene that uses ShowLoading as defined here.
CBaseScene::FpCreateLoadingLayer CBaseScene::s_fpCreateLoadingLayer = &CreateLoadLayer;
CBaseScene::FpCreateXSLoadingLayer CBaseScene::s_fpCreateXSLoadingLayer = &CreateXSLoading;
const char* const CBaseScene::kBackgroundImage = "media/device_size.jpg";

CBaseScene::CBaseScene() : m_iLoadingCount(0), m_pBackground(nullptr), m_pLoadingLayer(nullptr)
{
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // A 768 x 1024 window gives (64, 32); a window smaller than the design area gives a negative
    // offset.
    m_offset = engine::Point((window.width - kDesignWidth) / 2, (window.height - kDesignHeight) / 2);
}

CBaseScene::~CBaseScene()
{
    ForgetLoadingLayer(false);
}

// The scene keeps a reference while it points to the overlay, so a pointer never outlives it.
void CBaseScene::ForgetLoadingLayer(bool remove)
{
    if (!m_pLoadingLayer)
        return;
    if (remove)
        m_pLoadingLayer->removeFromParentAndCleanup(true);
    // Comes after the removal, so this reference keeps the overlay alive while it is detached.
    m_pLoadingLayer->release();
    m_pLoadingLayer = nullptr;
}

bool CBaseScene::Init()
{
    if (!engine::Scene::init())
        return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_pBackground = engine::Sprite::create(kBackgroundImage);
    if (m_pBackground)
    {
        // Bypasses the addChild overloads, which would place the image at m_offset; it is centred
        // on the whole window instead.
        addChildDirect(m_pBackground, 0, kInvalidTag);
        m_pBackground->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_pBackground->setPosition(window.width / 2, window.height / 2);
    }
    return true;
}

void CBaseScene::addChild(engine::Node* child)
{
    addChild(child, child ? child->getZOrder() : 0);
}

void CBaseScene::addChild(engine::Node* child, int zOrder)
{
    addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

void CBaseScene::addChild(engine::Node* child, int zOrder, int tag)
{
    // Overwrites the position the child came with, so a caller wanting another must set it after
    // adding.
    if (child)
        child->setPosition(m_offset);
    engine::Scene::addChild(child, zOrder, tag);
}

engine::Point CBaseScene::GetOffsetPos() const
{
    return m_offset;
}

engine::Point CBaseScene::GetOffsetPos()
{
    return m_offset;
}

engine::Point CBaseScene::GetRunningOffsetPos()
{
    auto* scene = dynamic_cast<CBaseScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->GetOffsetPos() : engine::Point(0, 0);
}

void CBaseScene::UpdateUserInfo() {}

void CBaseScene::onExit()
{
    RemoveLoading();
    engine::Scene::onExit();
}

void CBaseScene::ShowLoading(ELoadingType type, ELoadingNextBtnTo next)
{
    // An XS request replaces a plain overlay, but a plain request keeps an XS one. The count
    // carries over either way.
    if (m_pLoadingLayer && type == eLOADING_TYPE_XS && !dynamic_cast<CXSLoadingAbstract*>(m_pLoadingLayer))
        ForgetLoadingLayer(true);
    if (!m_pLoadingLayer)
    {
        if (type == eLOADING_TYPE_XS)
        {
            Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
            manager::CXSManager::CampaignList campaigns;
            if (Poco::SharedPtr<manager::CXSManager> xs = core->GetXSManager())
                campaigns = xs->GetXSPopupCampaigns();
            long long last = 0;
            Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault();
            if (store)
                store->GetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, last);
            const long long now = utils::CWallClock::Now();
            // Strictly greater: with a duration of 60, a campaign shown at 1000 is held back at
            // 1060 and allowed at 1061. Without a store, last stays 0.
            if (!campaigns.empty() && now - last > Config::s_iExitRoomXSDuration)
            {
                m_pLoadingLayer = s_fpCreateXSLoadingLayer(campaigns.front(), next);
                if (store)
                    store->SetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, now);
            }
            else
            {
                // An empty campaign still yields the XS overlay, and the stored time is left
                // alone, so the wait is not extended.
                m_pLoadingLayer = s_fpCreateXSLoadingLayer(XSECampaign(), next);
            }
        }
        else
        {
            m_pLoadingLayer = s_fpCreateLoadingLayer();
        }
        if (m_pLoadingLayer)
        {
            // The factory result may be under deferred release; this reference is the one
            // ForgetLoadingLayer gives back.
            m_pLoadingLayer->retain();
            if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
                running->addChild(m_pLoadingLayer, kLoadingZOrder);
        }
    }
    QV_LOG_DEBUG("showLoadingLayer ::: count = %d", m_iLoadingCount);
    if (auto* xs = dynamic_cast<CXSLoadingAbstract*>(m_pLoadingLayer))
        xs->ShowLoadingBar();
    // Counted even when no overlay could be made, so that each RemoveLoading still matches its
    // ShowLoading.
    ++m_iLoadingCount;
}

void CBaseScene::RemoveLoading()
{
    QV_LOG_DEBUG("removeLoadingLayer ::: count = %d", m_iLoadingCount);
    if (m_iLoadingCount < 1)
        return;
    // After two ShowLoading calls the first removal leaves 1 and returns; the second reaches 0 and
    // goes on.
    if (--m_iLoadingCount > 0)
        return;
    if (!m_pLoadingLayer)
    {
        QV_LOG_DEBUG("removeLoadingLayer ::: No popup found");
    }
    else if (auto* xs = dynamic_cast<CXSLoadingAbstract*>(m_pLoadingLayer))
    {
        QV_LOG_DEBUG("removeLoadingLayer ::: Show Next Btn");
        // The XS overlay is not detached here: pointer and reference stay, and a later ShowLoading
        // reuses it and calls ShowLoadingBar again.
        xs->ShowLoadingDone();
    }
    else
    {
        QV_LOG_DEBUG("removeLoadingLayer ::: Remove popup");
        ForgetLoadingLayer(true);
    }
}

}} // namespace QVTemplate::ui
