/*
 * Keeps each block as a MemBlock header plus separately allocated bytes; the handle is the
 * header's address, so it stays the same when a resize moves the bytes. Allocation and growth
 * first ask AttemptFails, whose counters live in the current context and are set through MemTest.
 */
#include "framework/base/memory.h"

#include <cstdlib>
#include <cstring>

#include "framework/base/context.h"

struct MemBlock {
    BYTE* data;
    DWORD size;
    int locks;
};

namespace {
// Counts one attempt and tells whether it is to fail.
bool AttemptFails() {
    CFrameworkContext& context = AfxGetContext();
    ++context.m_nMemAttempts;
    if (context.m_bMemFailAll)
        return true;
    // After FailNth(2) the first attempt leaves 1 and the second reaches 0 and fails; later ones
    // succeed, as 0 means off.
    if (context.m_nMemFailNth > 0 && --context.m_nMemFailNth == 0)
        return true;
    return false;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes) {
    if (AttemptFails())
        return nullptr;
    auto* block = static_cast<MemBlock*>(std::malloc(sizeof(MemBlock)));
    if (!block)
        return nullptr;
    // malloc(0) may give nullptr; keep a real address for every block.
    block->data = static_cast<BYTE*>(std::malloc(dwBytes ? dwBytes : 1));
    if (!block->data) {
        std::free(block);
        return nullptr;
    }
    if (uFlags & GMEM_ZEROINIT)
        std::memset(block->data, 0, dwBytes);
    block->size = dwBytes;
    block->locks = 0;
    ++AfxGetContext().m_nMemLiveBlocks;
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags) {
    if (!hMem)
        return nullptr;
    // Giving memory back is not an attempt and does not fail.
    if (dwBytes >= hMem->size && AttemptFails())
        return nullptr;
    // The header is written only after realloc succeeds, so a failure leaves the old block usable.
    auto* data = static_cast<BYTE*>(std::realloc(hMem->data, dwBytes ? dwBytes : 1));
    if (!data)
        return nullptr;
    // Clears the added bytes only, so it must run before size changes: growing from 4 to 10 clears
    // bytes 4 to 9.
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > hMem->size)
        std::memset(data + hMem->size, 0, dwBytes - hMem->size);
    hMem->data = data;
    hMem->size = dwBytes;
    return hMem;
}

BYTE* GlobalLock(HGLOBAL hMem) {
    if (!hMem)
        return nullptr;
    ++hMem->locks;
    return hMem->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (!hMem || hMem->locks == 0)
        return FALSE;
    // TRUE means still locked: after two locks the first unlock gives TRUE, the second FALSE.
    return --hMem->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (hMem) {
        std::free(hMem->data);
        std::free(hMem);
        // The count drops in the context in use now, which must be the one that allocated for
        // LiveBlocks to balance.
        --AfxGetContext().m_nMemLiveBlocks;
    }
    return nullptr;
}

DWORD GlobalSize(HGLOBAL hMem) { return hMem ? hMem->size : 0; }

namespace MemTest {
void FailNth(long n) { AfxGetContext().m_nMemFailNth = n; }
void FailAll(bool on) { AfxGetContext().m_bMemFailAll = on; }
long Attempts() { return AfxGetContext().m_nMemAttempts; }
// Leaves the live count alone, because blocks still held will lower it when freed.
void Reset() {
    CFrameworkContext& context = AfxGetContext();
    context.m_nMemAttempts = 0;
    context.m_nMemFailNth = 0;
    context.m_bMemFailAll = false;
}
long LiveBlocks() { return AfxGetContext().m_nMemLiveBlocks; }
}  // namespace MemTest
