#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Memory for the working arrays of large listings. A folder of 100,000 files needs a few
// megabytes, and touching them 4 KB page by 4 KB page costs more than reading the folder, so
// blocks from 1 MB on are taken as huge pages where the system offers them, and blocks given
// back are kept, up to a few tens of megabytes, for the next block of the same size.
namespace LargeMemory {
// At least `bytes` of memory, not initialised; release() takes the same `bytes` back.
void* allocate(size_t bytes);
void release(void* block, size_t bytes);
} // namespace LargeMemory

// A growing array of plain values in LargeMemory. New values are not initialised: resize()
// only makes room for values the caller then writes.
template <typename T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { swap(other); }
    LargeArray& operator=(LargeArray&& other) noexcept {
        swap(other);
        return *this;
    }
    ~LargeArray() { LargeMemory::release(data_, capacity_ * sizeof(T)); }

    void swap(LargeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }

    void clear() { size_ = 0; }
    void reserve(size_t count) {
        if (count > capacity_)
            reallocate(count);
    }
    void resize(size_t count) {
        reserve(count);
        size_ = count;
    }
    void push_back(const T& value) {
        if (size_ == capacity_)
            reallocate(std::max<size_t>(64, capacity_ * 2));
        data_[size_++] = value;
    }
    void append(const T* values, size_t count) {
        if (count == 0)
            return;
        if (size_ + count > capacity_)
            reallocate(std::max(size_ + count, capacity_ * 2));
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }

private:
    void reallocate(size_t capacity) {
        T* fresh = static_cast<T*>(LargeMemory::allocate(capacity * sizeof(T)));
        if (size_ > 0)
            std::memcpy(fresh, data_, size_ * sizeof(T));
        LargeMemory::release(data_, capacity_ * sizeof(T));
        data_ = fresh;
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
