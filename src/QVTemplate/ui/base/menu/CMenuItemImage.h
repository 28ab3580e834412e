#pragma once
#include <string>

#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/MenuItemImageLoader.h"
#include "engine/ui/MenuItemImage.h"

namespace QVTemplate { namespace ui {

class CLabel;

// An image menu item with one CLabel per state image, centred on it, so a button's text is a
// label styled by its label class. A label is attached only to a state that has an image. The item
// holds a reference to each label it points to; a label goes with its image when the state's image
// is replaced (the caption was a child of the old image), and the item then forgets it.
class CMenuItemImage : public engine::MenuItemImage, public TNodeBindable<CMenuItemImage, engine::MenuItemImageLoader>
{
public:
    static CMenuItemImage* create();

    CMenuItemImage();
    ~CMenuItemImage() override;
    bool init() override;
    // Empty file names leave that state without an image.
    virtual bool initWithNormalImageAndLabelDetails(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled, const std::string& text,
                                                    const std::string& font, float size,
                                                    engine::MenuHandler handler);
    // The labels become children of their images, unpositioned; the label fields stay unset.
    virtual bool initWithNormalImageAndLabels(const std::string& normal, const std::string& selected,
                                              const std::string& disabled, CLabel* normalLabel,
                                              CLabel* selectedLabel, CLabel* disabledLabel,
                                              engine::MenuHandler handler);
    virtual CLabel* GetNormalLabel() const { return m_pNormalLabel; }
    virtual CLabel* GetSelectedLabel() const { return m_pSelectedLabel; }
    virtual CLabel* GetDisabledLabel() const { return m_pDisabledLabel; }

    void SetLabelString(const std::string& text);
    void SetNormalLabel(CLabel* label);
    void SetSelectedLabel(CLabel* label);
    void SetDisabledLabel(CLabel* label);

    void setNormalImage(engine::Node* image) override;
    void setSelectedImage(engine::Node* image) override;
    void setDisabledImage(engine::Node* image) override;

    std::string getDumpText() const override;

private:
    void AttachLabel(engine::Node* image, CLabel*& slot, CLabel* label);
    // Lets go of the label when it is no longer on the state's image.
    static void ForgetLabelOff(engine::Node* image, CLabel*& slot);

    // Children of their images, one reference each.
    CLabel* m_pNormalLabel;
    CLabel* m_pSelectedLabel;
    CLabel* m_pDisabledLabel;
};

}} // namespace QVTemplate::ui
