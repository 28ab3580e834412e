/*
 * Gives a list cell its content from a layout file. AddCCBNode hangs the file's root under the
 * cell, and the three callbacks here resolve nothing, so a subclass overrides those its layout
 * needs.
 */
#include "QVTemplate/ui/base/list/CBaseTableViewCell.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace QVTemplate { namespace ui {

CBaseTableViewCell::CBaseTableViewCell() {}

CBaseTableViewCell::~CBaseTableViewCell() {}

bool CBaseTableViewCell::Init() { return true; }

bool CBaseTableViewCell::AddCCBNode(std::string path)
{
    engine::LayoutReader* reader = new engine::LayoutReader(engine::NodeLoaderLibrary::getShared());
    engine::Node* root = reader->read(path, this);
    // Released before the check, so a failed read frees the reader too.
    reader->release();
    if (!root)
        return false;
    addChild(root);
    return true;
}

engine::MenuHandler CBaseTableViewCell::onResolveMenuItemSelector(engine::Object*, const char*) { return nullptr; }

// A subclass that overrides this must return nullptr for names it does not know.
engine::ControlHandler CBaseTableViewCell::onResolveControlSelector(engine::Object*, const char*) { return nullptr; }

bool CBaseTableViewCell::onAssignMember(engine::Object*, const char*, engine::Node*) { return false; }

}} // namespace QVTemplate::ui
