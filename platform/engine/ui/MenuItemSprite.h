#pragma once
// A menu item drawn by up to three image nodes: normal, selected and disabled (any may be
// null; a missing selected or disabled image shows the normal one). Its size is the
// normal image's. Labels may be added as children. The item holds a reference to each image it
// points to, so an image taken out of the tree behind its back is never read after it is freed.

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem
{
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  MenuHandler handler = nullptr);
    static MenuItemSprite* create();
    ~MenuItemSprite() override;
    virtual bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuHandler handler);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    // Which image shows now, or null.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();
    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

} // namespace engine
