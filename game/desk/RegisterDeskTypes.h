#pragma once
// Registers the desk's components (articles, folders, prompts, mat, letters, tray) with the class registry, by their dotted names.
void registerDeskTypes();
