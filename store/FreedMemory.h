#pragma once

// glibc keeps memory that was freed inside its heaps for later allocations, also a whole scan's
// worth that nothing will ask for again soon, and the more so once larger blocks have been
// freed before (it then stops giving large blocks their own mapping). These hand such memory
// back to the system, so that what the window lets go of leaves its resident size.
namespace FreedMemory {

// Gives every block of a scan's size a mapping of its own, whatever was freed before, so that
// freeing it hands it straight back to the system. Once per process; later calls do nothing.
void KeepLargeBlocksApart();

// Now; it walks the free blocks of every heap, so it belongs where nothing waits on it.
void GiveBack();
// Once the window has been idle for a moment, after what is being closed has been deleted;
// every call puts it off again, so that switching documents quickly does not pay for it.
void GiveBackSoon();

} // namespace FreedMemory
