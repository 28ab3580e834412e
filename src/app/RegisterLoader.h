#pragma once

// Registers the custom node classes of the layout files and installs the game's screens into
// the template. Called once by the host at launch, after the core exists and before the first
// scene.
void RegisterLoader();
