/*
 * Creates edit boxes for layout files and routes three properties to them. Each handler takes its
 * property only if the node is a CEditBox and the name matches exactly; everything else goes to
 * the control button loader.
 */
#include "QVTemplate/ui/base/edit/CEditBoxLoader.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/utils/CStringUtil.h"

#include <cstring>

namespace QVTemplate { namespace ui {

CEditBoxLoader* CEditBoxLoader::loader()
{
    return Autoreleased(new CEditBoxLoader());
}

engine::Node* CEditBoxLoader::createNode(engine::Node*, engine::LayoutReader*)
{
    // Null when the box's initialisation fails, unlike TNodeBindableLoader, which returns its node
    // regardless.
    return CEditBox::create();
}

void CEditBoxLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const char* name,
                                          const engine::Size& value, engine::LayoutReader* reader)
{
    CEditBox* box = dynamic_cast<CEditBox*>(node);
    // The key is spelt with one r before the "ed", and the comparison is exact; SetSize() resizes
    // the native field along with the box.
    if (box && std::strcmp(name, "preferedSize") == 0)
        box->SetSize(value);
    else
        engine::ControlButtonLoader::onHandlePropTypeSize(node, parent, name, value, reader);
}

void CEditBoxLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const char* name, int value,
                                             engine::LayoutReader* reader)
{
    CEditBox* box = dynamic_cast<CEditBox*>(node);
    if (box && std::strcmp(name, "MaxLength") == 0)
        box->setMaxLength(value);
    else
        engine::ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void CEditBoxLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name,
                                            const char* value, engine::LayoutReader* reader)
{
    CEditBox* box = dynamic_cast<CEditBox*>(node);
    // A null value is parsed as empty text.
    if (box && std::strcmp(name, "TextColor") == 0)
        box->setFontColor(utils::CStringUtil::StringToCCC3(value ? value : ""));
    else
        engine::ControlButtonLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

}} // namespace QVTemplate::ui
