/*
 * Lets a layout file give a menu item its captions through string properties. A class property
 * creates labels through the layout reader and attaches them to the item, and a title property
 * then sets their text. Order in the file matters: the state's image must come before its label
 * class, because the item ignores a label for a state without an image, and the label class must
 * come before the title. Properties not handled here go to the engine's loader.
 */
#include "QVTemplate/ui/base/menu/CMenuItemImageLoader.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Assert.h"
#include "engine/layout/LayoutReader.h"

namespace QVTemplate { namespace ui {

namespace {

// Returns null when there is no reader, when no node is created for the class, or when the created
// node is not a CLabel. Where the assertion does not stop the program, that null reaches the
// item's setter and removes the caption already there.
CLabel* MakeLabel(const char* className, engine::Node* parent, engine::LayoutReader* reader)
{
    auto* label = dynamic_cast<CLabel*>(reader ? reader->createNodeOfClass(className, parent) : nullptr);
    if (!label)
    {
        QV_LOG_DEBUG("no corresponding node loader for %s", className);
        ENGINE_ASSERT(label);
    }
    return label;
}

// neededProperty only serves the log message, naming the property that should have come earlier in
// the layout. The result tells the caller whether there was a label to write to.
bool SetTitle(CLabel* label, const char* text, const char* neededProperty)
{
    if (!label)
    {
        QV_LOG_DEBUG("No found label before setting label title. Please set %s property first.", neededProperty);
        ENGINE_ASSERT(label);
        return false;
    }
    label->setString(text);
    return true;
}

} // namespace

CMenuItemImageLoader* CMenuItemImageLoader::loader()
{
    return Autoreleased(new CMenuItemImageLoader());
}

engine::Node* CMenuItemImageLoader::createNode(engine::Node*, engine::LayoutReader*)
{
    return CMenuItemImage::create();
}

void CMenuItemImageLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name,
                                                  const char* value, engine::LayoutReader* reader)
{
    auto* item = dynamic_cast<CMenuItemImage*>(node);
    // A node of another type gets the engine's handling for every property, including the caption
    // ones.
    if (!item)
    {
        engine::MenuItemImageLoader::onHandlePropTypeString(node, parent, name, value, reader);
        return;
    }
    // Names are compared exactly, including case.
    if (std::strcmp(name, "LabelClass") == 0)
    {
        // Each state gets a label of its own, since a node can have only one parent. With only
        // normal and selected images set, the third label is made but not attached.
        item->SetNormalLabel(MakeLabel(value, item, reader));
        item->SetSelectedLabel(MakeLabel(value, item, reader));
        item->SetDisabledLabel(MakeLabel(value, item, reader));
    }
    else if (std::strcmp(name, "NormalLabelClass") == 0)
        item->SetNormalLabel(MakeLabel(value, item, reader));
    else if (std::strcmp(name, "SelectedLabelClass") == 0)
        item->SetSelectedLabel(MakeLabel(value, item, reader));
    else if (std::strcmp(name, "DisabledLabelClass") == 0)
        item->SetDisabledLabel(MakeLabel(value, item, reader));
    else if (std::strcmp(name, "LabelTitle") == 0)
    {
        // The normal label is the required one: if it is missing, the other two keep their text
        // even when they exist. If it is there, a missing selected or disabled label is skipped
        // without a log entry, so an item with two images gets its title on two labels.
        if (SetTitle(item->GetNormalLabel(), value, "LabelClass"))
        {
            if (item->GetSelectedLabel())
                item->GetSelectedLabel()->setString(value);
            if (item->GetDisabledLabel())
                item->GetDisabledLabel()->setString(value);
        }
    }
    else if (std::strcmp(name, "NormalLabelTitle") == 0)
        SetTitle(item->GetNormalLabel(), value, "NormalLabelClass");
    else if (std::strcmp(name, "SelectedLabelTitle") == 0)
        SetTitle(item->GetSelectedLabel(), value, "SelectedLabelClass");
    else if (std::strcmp(name, "DisabledLabelTitle") == 0)
        SetTitle(item->GetDisabledLabel(), value, "DisabledLabelClass");
    else
        engine::MenuItemImageLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void CMenuItemImageLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name,
                                                 float value, engine::LayoutReader* reader)
{
    // No float property is special to captions, so each goes on unchanged.
    engine::MenuItemImageLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

}} // namespace QVTemplate::ui
