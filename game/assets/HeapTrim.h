#pragma once
// Gives the C heap's free pages back to the system. Loading a screen frees a lot at once (the
// decoded pixels of each uploaded picture, the parsers' temporaries) in the middle of the heap,
// where the allocator keeps them resident for reuse; the screen that follows rarely needs them.
// Called once a screen's loading has ended, where a few milliseconds do not show.
void giveBackFreedHeap();

// Keeps large blocks (256 KiB and up: decoded pictures, unpacked files, upload lists) out of the
// C heap: each is mapped on its own and unmapped when freed. By default glibc raises that bound
// to the size of every mapped block freed, so after the first picture was let go every later
// one came from the heap; the small objects of the screen being built then filled its freed
// pages here and there, and those pages stayed resident (20 MiB of freed heap at the desk, trim
// or not). Blocks that large are made a few times per screen, never per frame. Called once,
// before anything is loaded. How much freed memory the heap's top keeps between frames is the
// platform's start-up's to set (zerv::native::keep_frame_heap), for every program alike: with
// this bound fixed, glibc no longer raises that either.
void keepLargeBlocksOffTheHeap();
