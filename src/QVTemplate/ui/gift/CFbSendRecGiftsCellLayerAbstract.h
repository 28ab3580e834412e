#pragma once
#include <string>

#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;
class CProfilePicSprite;

// One Facebook gift request in the list: the sender's picture and what was sent, with the accept
// (2000) and remove (2001) buttons, which go to the running scene's controller with the row.
class CFbSendRecGiftsCellLayerAbstract : public CBaseLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the cell cannot be built.
    static CFbSendRecGiftsCellLayerAbstract* MakeLayer(storage::CFbRequestDataPtr request, int index);

    CFbSendRecGiftsCellLayerAbstract();
    ~CFbSendRecGiftsCellLayerAbstract() override;

    using CBaseLayer::Init;
    virtual bool Init(storage::CFbRequestDataPtr request, int index);
    virtual void RefreshItem(storage::CFbRequestDataPtr request, int index);
    virtual const storage::CFbRequestDataPtr& GetFbRequestData() const;
    virtual storage::CFbRequestDataPtr& GetFbRequestData();
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CLabel* GetDesc() { return m_pDescLabel; }
    int GetIndex() const { return m_iIndex; }
    CMenuItemImage* GetAcceptBtn() const { return m_pAcceptBtn; }
    CMenuItemImage* GetRemoveBtn() const { return m_pRemoveBtn; }
    CProfilePicSprite* GetProfilePic() const { return m_pProfilePic; }

protected:
    CProfilePicSprite* m_pProfilePic;
    CLabel* m_pDescLabel;
    engine::Sprite* m_pVipSprite;
    CMenuItemImage* m_pAcceptBtn;
    CMenuItemImage* m_pRemoveBtn;
    int m_iIndex;
    storage::CFbRequestDataPtr m_spRequest;
};

CFbSendRecGiftsCellLayerAbstract* CreateFbSendRecGiftsCellLayer(storage::CFbRequestDataPtr request, int index);

}} // namespace QVTemplate::ui
