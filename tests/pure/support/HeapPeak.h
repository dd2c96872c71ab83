#pragma once
#include <cstddef>
#include <functional>
#include <optional>

// The most heap memory the code held at one moment beyond what was held when
// it began. Known where the sanitizers' allocator reports every allocation
// (the native build); elsewhere nothing is measured and the result is empty.
std::optional<std::size_t> PeakHeapGrowth(const std::function<void()>& code);
