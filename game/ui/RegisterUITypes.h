#pragma once
// Registers the game's controls with the class registry, by their dotted names.
void registerUITypes();
