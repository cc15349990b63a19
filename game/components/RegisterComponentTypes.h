#pragma once
// Registers the by-name tables of the mouse targets, drop targets and their helpers.
void registerComponentTypes();
