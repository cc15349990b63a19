#pragma once
// Gives the C heap's free pages back to the system. Loading a screen frees a lot at once (the
// decoded pixels of each uploaded picture, the parsers' temporaries) in the middle of the heap,
// where the allocator keeps them resident for reuse; the screen that follows rarely needs them.
// Called once a screen's loading has ended, where a few milliseconds do not show.
void giveBackFreedHeap();
