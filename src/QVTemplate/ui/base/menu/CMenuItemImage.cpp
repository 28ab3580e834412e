/*
 * Keeps a caption label on each state image of a menu item. The label setters go through
 * AttachLabel, which puts the label on the current image and takes a reference to it; the image
 * setters go through ForgetLabelOff, which drops a label whose image has been replaced. An image
 * therefore has to be set before its label, and a caption has to be set again after its image
 * changes. The three label fields are the state these paths share, and each non-null one stands
 * for one held reference.
 */
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

CMenuItemImage* CMenuItemImage::create()
{
    auto* item = new CMenuItemImage();
    return AutoreleasedIf(item, item->init());
}

CMenuItemImage::CMenuItemImage() : m_pNormalLabel(nullptr), m_pSelectedLabel(nullptr), m_pDisabledLabel(nullptr) {}

CMenuItemImage::~CMenuItemImage()
{
    // Gives back only the item's own references; the images hold theirs as parents.
    for (CLabel* label : {m_pNormalLabel, m_pSelectedLabel, m_pDisabledLabel})
        if (label)
            label->release();
}

bool CMenuItemImage::init()
{
    return initWithNormalImageAndLabels("", "", "", nullptr, nullptr, nullptr, nullptr);
}

// Makes three equal labels instead of sharing one, because a node can have only one parent and
// each state has its own image.
bool CMenuItemImage::initWithNormalImageAndLabelDetails(const std::string& normal, const std::string& selected,
                                                        const std::string& disabled, const std::string& text,
                                                        const std::string& font, float size,
                                                        engine::MenuHandler handler)
{
    return initWithNormalImageAndLabels(normal, selected, disabled, CLabel::create(text, font, size),
                                        CLabel::create(text, font, size), CLabel::create(text, font, size),
                                        std::move(handler));
}

bool CMenuItemImage::initWithNormalImageAndLabels(const std::string& normal, const std::string& selected,
                                                  const std::string& disabled, CLabel* normalLabel,
                                                  CLabel* selectedLabel, CLabel* disabledLabel,
                                                  engine::MenuHandler handler)
{
    auto image = [](const std::string& file, CLabel* label) -> engine::Node* {
        if (file.empty())
            return nullptr;
        engine::Sprite* sprite = engine::Sprite::create(file);
        // Without a sprite the label is not attached anywhere, so that state shows no caption.
        if (sprite && label)
            sprite->addChild(label);
        return sprite;
    };
    return initWithImages(image(normal, normalLabel), image(selected, selectedLabel), image(disabled, disabledLabel),
                          std::move(handler));
}

// Reaches only labels set through the three label setters. Labels passed to
// initWithNormalImageAndLabels are not in these fields and keep their text.
void CMenuItemImage::SetLabelString(const std::string& text)
{
    for (CLabel* label : {m_pNormalLabel, m_pSelectedLabel, m_pDisabledLabel})
        if (label)
            label->setString(text);
}

void CMenuItemImage::SetNormalLabel(CLabel* label)
{
    AttachLabel(getNormalImage(), m_pNormalLabel, label);
}

void CMenuItemImage::SetSelectedLabel(CLabel* label)
{
    AttachLabel(getSelectedImage(), m_pSelectedLabel, label);
}

void CMenuItemImage::SetDisabledLabel(CLabel* label)
{
    AttachLabel(getDisabledImage(), m_pDisabledLabel, label);
}

void CMenuItemImage::setNormalImage(engine::Node* image)
{
    // The base setter must run first, so that getNormalImage() below returns the new image to
    // compare with the label's parent. The other two image setters follow the same order.
    engine::MenuItemImage::setNormalImage(image);
    ForgetLabelOff(getNormalImage(), m_pNormalLabel);
}

void CMenuItemImage::setSelectedImage(engine::Node* image)
{
    engine::MenuItemImage::setSelectedImage(image);
    ForgetLabelOff(getSelectedImage(), m_pSelectedLabel);
}

void CMenuItemImage::setDisabledImage(engine::Node* image)
{
    engine::MenuItemImage::setDisabledImage(image);
    ForgetLabelOff(getDisabledImage(), m_pDisabledLabel);
}

void CMenuItemImage::ForgetLabelOff(engine::Node* image, CLabel*& slot)
{
    // Setting the same image again keeps the caption, since its parent is still that image; a null
    // image always drops it. The item's own reference keeps the label alive here even if the old
    // image is gone.
    if (!slot || (image && slot->getParent() == image))
        return;
    slot->release();
    slot = nullptr;
}

// The slot is one of the three label fields, passed by reference so that it can be replaced here.
// A null label removes the present caption. Without an image nothing happens at all: the new label
// is ignored and the slot keeps its value.
void CMenuItemImage::AttachLabel(engine::Node* image, CLabel*& slot, CLabel* label)
{
    if (label == slot || !image)
        return;
    if (label)
    {
        // This is the slot's reference, separate from the one the image holds as parent.
        label->retain();
        const engine::Size size = image->getContentSize();
        image->addChild(label);
        // Centres the label and makes its text box as large as the image: on a 120 x 40 image it
        // sits at (60, 20) with a 120 x 40 box.
        label->setPosition(size.width / 2, size.height / 2);
        label->setDimensions(size);
        // Only a default of -1 is replaced by centring; a label class with any other default keeps
        // its own alignment.
        if (label->GetDefaultHAlignment() == -1)
            label->setHorizontalAlignment(engine::Label::kAlignCenter);
        if (label->GetDefaultVAlignment() == -1)
            label->setVerticalAlignment(engine::Label::kAlignMiddle);
    }
    if (slot)
    {
        // A label that has since been moved to another parent stays there. The slot's reference is
        // released in either case, and only after the removal, so the label is still valid during
        // it.
        if (slot->getParent() == image)
            image->removeChild(slot, true);
        slot->release();
    }
    slot = label;
}

std::string CMenuItemImage::getDumpText() const
{
    // Only a caption still on the normal image is what the button shows.
    const engine::Node* normal = getNormalImage();
    // The selected and disabled captions are not consulted, even when one of them is the only
    // caption set.
    return m_pNormalLabel && normal && m_pNormalLabel->getParent() == normal ? m_pNormalLabel->getString()
                                                                              : std::string();
}

}} // namespace QVTemplate::ui
