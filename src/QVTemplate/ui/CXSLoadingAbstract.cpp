#include "QVTemplate/ui/CXSLoadingAbstract.h"

namespace QVTemplate { namespace ui {

CXSLoadingAbstract::CXSLoadingAbstract(const XSECampaign& campaign, ELoadingNextBtnTo next)
    : m_campaign(campaign), m_eNextBtnTo(next)
{
}

void CXSLoadingAbstract::ShowLoadingBar() {}

void CXSLoadingAbstract::ShowLoadingDone()
{
    GoToNextBtnTo();
}

void CXSLoadingAbstract::GoToNextBtnTo() {}

CLoadingLayer* CreateXSLoading(XSECampaign campaign, ELoadingNextBtnTo next)
{
    auto* layer = new CXSLoadingAbstract(campaign, next);
    if (!layer->Init(CLoadingLayer::s_strCCBPath))
    {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}} // namespace QVTemplate::ui
