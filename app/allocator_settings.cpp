// The game's allocator settings. The game is linked with jemalloc (MAIVOR_JEMALLOC), which reads this
// string once, at its first allocation; the MALLOC_CONF environment variable still overrides it.
//
// Why: the picture and glyph caches stay full at their byte limits and replace pictures of every size all
// the time, while windows and rounds make and free many small objects. With the system allocator the free
// pieces this leaves between live ones are never given back, so resident memory kept creeping up for
// hundreds of rounds (about 2 MB by round 1,000, bench/bot_memory.sh). jemalloc keeps each size class on
// pages of its own, and with these settings a page that empties goes back to the system at once:
// - one arena: the game allocates from the main thread; the few helper threads do not need their own;
// - no per-thread caches: freed blocks are reused or released at once instead of being held per thread;
// - no decay: empty pages are returned immediately rather than kept for seconds for reuse.
extern "C" {
// jemalloc looks this symbol up by name; its name and type are jemalloc's.
const char* malloc_conf = "narenas:1,tcache:false,dirty_decay_ms:0,muzzy_decay_ms:0";
}
