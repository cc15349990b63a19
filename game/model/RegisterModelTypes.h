#pragma once

// Registers the newspaper model's by-name tables (managers, journalists, records, document
// readers, tuning values) with the class registry. Called once from the game library's start-up.
void registerModelTypes();
