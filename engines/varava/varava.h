#pragma once
/* Varava: the page-buffer memory manager. Large blocks of anonymous pages,
 * named by handles, for buffers too big for the heap (the interpreter's
 * raster buffer). The manager is process-wide; every entry point may be
 * called from any thread and takes the manager's lock.
 *
 * A session begins with varava_open and ends with varava_close; blocks are
 * made only while the manager is open. A block lives until varava_free or
 * varava_ClearAll, which free it even while its buffer is taken. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the manager (again, when it is open) and answers the memory it can
 * offer now: the kernel's available memory, in bytes; 0 when unknown. */
uint64_t varava_open(void);
/* Closes the manager; blocks that stand stay until freed. */
void varava_close(void);
/* Frees every block. */
void varava_ClearAll(void);
/* A zero-filled block of size bytes; kind 1 (one contiguous block) is the
 * only kind. Answers its handle, or 0 when closed, for size 0, another kind
 * or when the kernel has no pages to give. */
uint64_t varava_alloc(uint64_t size, int32_t kind);
/* Frees one block; an unknown handle is ignored. */
void varava_free(uint64_t handle);
/* How much of the block the caller expects to touch, in percent; at 100 the
 * kernel is asked to have the pages ready. */
void varava_MemHint(uint64_t handle, int32_t percent);
/* The block's memory, taken until varava_ReleaseBuffer; null for an unknown
 * handle. */
void* varava_GetBuffer(uint64_t handle);
void varava_ReleaseBuffer(uint64_t handle);

#ifdef __cplusplus
}
#endif
