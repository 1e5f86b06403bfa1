#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic in case the benchmark library allocates from a thread of its own.
std::atomic<std::size_t> count{0};

void Note() { count.fetch_add(1, std::memory_order_relaxed); }

void* Allocate(std::size_t size) {
    Note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note();
    const auto align = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
    std::abort();
}

}  // namespace

namespace AllocationCounter {

std::size_t Total() { return count.load(std::memory_order_relaxed); }

}  // namespace AllocationCounter

// Out of line, so that g++ does not see free() meet a new-expression's pointer and warn.
__attribute__((noinline)) void* operator new(std::size_t size) { return Allocate(size); }
__attribute__((noinline)) void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
