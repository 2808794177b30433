/*
 * Replaces the global operator new and delete so that heap::now follows the bytes in use and
 * heap::peak their highest level. A block counts with its usable size, asked for again at release,
 * so no size has to be stored with it.
 */
#include "bench/core/heap_count.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace heap {

std::atomic<size_t> now{0}, peak{0};

namespace {

void* take(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const size_t total = now += malloc_usable_size(p);
    size_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends once another thread has stored a peak at
    // least as high.
    while (total > seen && !peak.compare_exchange_weak(seen, total)) {
    }
    return p;
}

void give(void* p) {
    if (!p) return;
    now -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace
}  // namespace heap

void* operator new(size_t n) { return heap::take(n); }
void* operator new[](size_t n) { return heap::take(n); }
void operator delete(void* p) noexcept { heap::give(p); }
void operator delete[](void* p) noexcept { heap::give(p); }
void operator delete(void* p, size_t) noexcept { heap::give(p); }
void operator delete[](void* p, size_t) noexcept { heap::give(p); }
