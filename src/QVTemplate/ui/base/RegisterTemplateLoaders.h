#pragma once

namespace engine { class NodeLoaderLibrary; }

namespace QVTemplate { namespace ui {

// Registers the template's own node classes under the names layout files use ("CLabel", the
// label family, "CMenuItemImage", ...) in the library (null: the shared one). The game calls it
// at launch, after making the popup queue and before the first layout file, then adds its own.
void RegisterTemplateLoaders(engine::NodeLoaderLibrary* library = nullptr);

}} // namespace QVTemplate::ui
