// Movable memory blocks: a byte block with an explicit size that can be
// resized (and may then move), locked to get its address.
//
// Every allocation and every growth goes through one counter so that tests
// can make the k-th one fail and check that nothing changed; a resize that
// shrinks a block is neither counted nor made to fail.
#pragma once
#include "framework/base/types.h"

struct MemBlock;
using HGLOBAL = MemBlock*;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// A new block of dwBytes (may be 0); nullptr when memory cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
// Resizes the block, keeping its contents up to the smaller size; the block
// may move. nullptr on failure, and the old block is then unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags);
// The block's address (valid until it is resized or freed); nullptr for none.
BYTE* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
// Frees the block; returns nullptr.
HGLOBAL GlobalFree(HGLOBAL hMem);
DWORD GlobalSize(HGLOBAL hMem);

// Owns one block: frees it when it goes out of scope, unless Release hands
// it on (to the clipboard, to a caller that then owns it).
class CGlobalBlock {
public:
    CGlobalBlock() = default;
    explicit CGlobalBlock(HGLOBAL hMem) : m_hMem(hMem) {}
    ~CGlobalBlock() { GlobalFree(m_hMem); }
    CGlobalBlock(CGlobalBlock&& other) noexcept : m_hMem(other.Release()) {}
    CGlobalBlock& operator=(CGlobalBlock&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CGlobalBlock(const CGlobalBlock&) = delete;
    CGlobalBlock& operator=(const CGlobalBlock&) = delete;

    HGLOBAL get() const { return m_hMem; }
    explicit operator bool() const { return m_hMem != nullptr; }
    // Gives the block up without freeing it.
    HGLOBAL Release() {
        HGLOBAL hMem = m_hMem;
        m_hMem = nullptr;
        return hMem;
    }
    // Frees the block held and takes hMem.
    void Reset(HGLOBAL hMem = nullptr) {
        GlobalFree(m_hMem);
        m_hMem = hMem;
    }

private:
    HGLOBAL m_hMem = nullptr;
};

// Holds a block locked while in scope; get() is nullptr for no block.
class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL hMem) : m_hMem(hMem), m_p(GlobalLock(hMem)) {}
    ~CGlobalLock() {
        if (m_p)
            GlobalUnlock(m_hMem);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;
    BYTE* get() const { return m_p; }

private:
    HGLOBAL m_hMem;
    BYTE* m_p;
};

// Test hooks.
namespace MemTest {
// The n-th allocation or growth from now fails (1 = the next); 0 turns it off.
void FailNth(long n);
// Every allocation or growth fails while on.
void FailAll(bool on);
// Allocations and growths attempted since the last Reset.
long Attempts();
void Reset();
// Blocks currently allocated (for leak checks).
long LiveBlocks();
}  // namespace MemTest
