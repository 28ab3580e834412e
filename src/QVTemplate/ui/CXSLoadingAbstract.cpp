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
    return CLoadingLayer::InitFromLayout(new CXSLoadingAbstract(campaign, next));
}

}} // namespace QVTemplate::ui
