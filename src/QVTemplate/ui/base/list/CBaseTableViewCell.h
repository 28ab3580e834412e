#pragma once
#include "engine/layout/MemberAssigner.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace QVTemplate { namespace ui {

// A table-view cell that reads a layout file of its own, with itself as owner, and binds its
// members and callbacks like a layer does.
class CBaseTableViewCell : public engine::TableViewCell, public engine::SelectorResolver, public engine::MemberAssigner
{
public:
    CBaseTableViewCell();
    ~CBaseTableViewCell() override;

    // Subclasses load their layout here.
    virtual bool Init();
    // Reads the file through the shared loader registry and adds its root; false when it fails.
    virtual bool AddCCBNode(std::string path);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
};

}} // namespace QVTemplate::ui
