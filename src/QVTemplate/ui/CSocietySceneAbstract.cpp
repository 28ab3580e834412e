#include "QVTemplate/ui/CSocietySceneAbstract.h"

#include "QVTemplate/controller/CSocietyControllerAbstract.h"

namespace QVTemplate { namespace ui {

engine::Scene* CSocietySceneAbstract::scene() { return CBaseScene::MakeScene<CSocietySceneAbstract>(); }

CSocietySceneAbstract::CSocietySceneAbstract() {}

CSocietySceneAbstract::~CSocietySceneAbstract() {}

bool CSocietySceneAbstract::Init()
{
    if (!CBaseScene::Init())
        return false;
    m_spSocietyController = new controller::CSocietyControllerAbstract();
    return true;
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CSocietySceneAbstract::GetSocietyController() const
{
    return m_spSocietyController;
}

Poco::AutoPtr<controller::CSocietyControllerAbstract> CSocietySceneAbstract::GetSocietyController()
{
    return m_spSocietyController;
}

}} // namespace QVTemplate::ui
