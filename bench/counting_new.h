#pragma once
// Counts every heap allocation of the benchmark program that includes this header (include it in
// one file of the program only: it replaces the global operator new and delete).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace fb::bench {
inline std::atomic<uint64_t> gAllocations{0};
}  // namespace fb::bench

[[gnu::noinline]] void* operator new(std::size_t size) {
    fb::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Kept out of line, new and delete both, so that the compiler does not pair an inlined malloc or
// free with a new expression.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
