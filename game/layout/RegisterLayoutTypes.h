#pragma once
// Registers the layout paper, its pages and prompts, the handbook, print folder and staff book with the class registry, by their dotted names.
void registerLayoutTypes();
