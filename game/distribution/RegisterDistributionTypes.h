#pragma once
// Registers the distribution's panels, stacks and views with the class registry, by their dotted names.
void registerDistributionTypes();
