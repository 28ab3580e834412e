#pragma once

// Registers the custom node classes of the layout files and installs the game's screens into
// the template. Called once by the host at launch, after the core exists and before the first
// scene.
void RegisterLoader();

namespace engine
{
class NodeLoaderLibrary;
}
// The game's own node classes (after the template's), the part of RegisterLoader that touches
// no hook: the app's layout files name them, the profile's details tabs included.
void RegisterGameLoaders(engine::NodeLoaderLibrary* library);

// The three steps RegisterLoader ends with, in this order: the game's factories in the template's
// hooks, the game's colours and layout paths, the game's controllers of the online friends.
void UpdateCreateLayerFuncPtr();
void UpdateStaticVariables();
void CustomizeController();
