/*
 * Applies layout properties to labels without undoing their defaults. Each handler picks out the
 * property it guards, sets the file's value only if the label has no default for it, and hands
 * other properties to the engine's label loader. Subclass labels come through the same handlers,
 * as TNodeBindableLoader replaces only the node creation.
 */
#include "QVTemplate/ui/base/label/CLabelLoader.h"

#include <cstring>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"

namespace QVTemplate { namespace ui {

CLabelLoader* CLabelLoader::loader()
{
    return Autoreleased(new CLabelLoader());
}

engine::Node* CLabelLoader::createNode(engine::Node*, engine::LayoutReader*)
{
    return CLabel::create();
}

void CLabelLoader::onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent, const char* name,
                                              float value, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(node);
    if (label && std::strcmp(name, "fontSize") == 0)
    {
        // With a default of 30 and a file value of 24, the test fails and the label keeps 30.
        if (label->GetDefaultFontSize() == 0)
            label->setFontSize(value);
        // Returns even when the value was skipped; falling through would hand the file's value to
        // the engine's loader despite the default.
        return;
    }
    engine::LabelLoader::onHandlePropTypeFloatScale(node, parent, name, value, reader);
}

void CLabelLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const char* name,
                                                  int value, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(node);
    if (label && std::strcmp(name, "horizontalAlignment") == 0)
    {
        // -1 is the unset mark, so a default of 0 still wins over the file.
        if (label->GetDefaultHAlignment() == -1)
            label->setHorizontalAlignment(value);
        return;
    }
    if (label && std::strcmp(name, "verticalAlignment") == 0)
    {
        if (label->GetDefaultVAlignment() == -1)
            label->setVerticalAlignment(value);
        return;
    }
    engine::LabelLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void CLabelLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const char* name,
                                        unsigned char value, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(node);
    if (label && std::strcmp(name, "opacity") == 0)
    {
        // The flag decides, as the stored opacity is 255 both when unset and when 255 was chosen.
        if (!label->GetIsSetDefaultOpacity())
            label->setOpacity(value);
        return;
    }
    engine::LabelLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void CLabelLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const char* name,
                                          const engine::Color3B& value, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(node);
    if (label && std::strcmp(name, "color") == 0)
    {
        // Black is also the unset colour, so the value alone cannot tell.
        if (!label->GetIsSetDefaultColor())
            label->setColor(value);
        return;
    }
    engine::LabelLoader::onHandlePropTypeColor3(node, parent, name, value, reader);
}

void CLabelLoader::onHandlePropTypeFont(engine::Node* node, engine::Node* parent, const char* name,
                                        const char* value, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(node);
    if (label && std::strcmp(name, "fontName") == 0)
    {
        // An empty name counts as no default.
        if (label->GetDefaultFontName().empty())
            label->setFontName(value);
        return;
    }
    engine::LabelLoader::onHandlePropTypeFont(node, parent, name, value, reader);
}

}} // namespace QVTemplate::ui
