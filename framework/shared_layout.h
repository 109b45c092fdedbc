// Containers whose memory layout is shared by address between separately built
// libraries loaded into one process (the host and its modules). They rely on
// nothing from the C++ standard library at run time but malloc/free, so a module
// built against another libstdc++ still reads and writes them correctly.
//
//   DynArray<T>   one pointer: the address of element 0, or null when empty;
//                 the 32-bit element count sits in the four bytes before it.
//   DynString     the same for single-byte text, zero-terminated after the last
//                 character (the count is the length without the terminator).
//   ShortString<N> one length byte and N single-byte characters, no pointer.
//
// Element types must be valid when all their bytes are zero and must be
// movable by memcpy (no self references); every shared record is.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qov_layout {

// 16 bytes in front of the elements keep them 16-byte aligned; the count is in
// the last four of them.
inline constexpr std::size_t kBlockHeader = 16;

inline char* blockRealloc(char* data, std::size_t payload)
{
    char* base = data ? data - kBlockHeader : nullptr;
    void* grown = std::realloc(base, kBlockHeader + payload);
    if (!grown)
        throw std::bad_alloc();
    return static_cast<char*>(grown) + kBlockHeader;
}

inline void blockFree(char* data) noexcept
{
    if (data)
        std::free(data - kBlockHeader);
}

inline int32_t& blockCount(char* data) noexcept
{
    return *reinterpret_cast<int32_t*>(data - 4);
}

} // namespace qov_layout

template <typename T>
class DynArray {
    static_assert(alignof(T) <= qov_layout::kBlockHeader, "element alignment too large");

public:
    DynArray() noexcept = default;
    DynArray(const DynArray& other) { copyFrom(other); }
    DynArray(DynArray&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~DynArray() { Clear(); }

    DynArray& operator=(const DynArray& other)
    {
        if (this != &other) {
            DynArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    DynArray& operator=(DynArray&& other) noexcept
    {
        if (this != &other) {
            Clear();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }

    int32_t Length() const noexcept { return p_ ? count() : 0; }
    bool Empty() const noexcept { return p_ == nullptr; }

    // Keeps the first min(old, n) elements; new elements are zero.
    void SetLength(int32_t n)
    {
        if (n < 0)
            throw std::length_error("negative array length");
        const int32_t old = Length();
        if (n == old)
            return;
        if (n == 0) {
            Clear();
            return;
        }
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int32_t i = n; i < old; ++i)
                p_[i].~T();
        }
        char* data = qov_layout::blockRealloc(reinterpret_cast<char*>(p_),
                                              static_cast<std::size_t>(n) * sizeof(T));
        p_ = reinterpret_cast<T*>(data);
        if (n > old)
            std::memset(static_cast<void*>(p_ + old), 0, static_cast<std::size_t>(n - old) * sizeof(T));
        qov_layout::blockCount(data) = n;
    }

    void Clear() noexcept
    {
        if (!p_)
            return;
        if constexpr (!std::is_trivially_destructible_v<T>) {
            const int32_t n = count();
            for (int32_t i = 0; i < n; ++i)
                p_[i].~T();
        }
        qov_layout::blockFree(reinterpret_cast<char*>(p_));
        p_ = nullptr;
    }

    // Appends a copy and returns the new element.
    T& Append(const T& value)
    {
        T copy(value); // value may live in this array
        const int32_t n = Length();
        SetLength(n + 1);
        p_[n] = std::move(copy);
        return p_[n];
    }

    // Removes element i, keeping the order of the rest.
    void Delete(int32_t i)
    {
        const int32_t n = Length();
        if (i < 0 || i >= n)
            throw std::out_of_range("array index out of range");
        p_[i].~T();
        std::memmove(static_cast<void*>(p_ + i), static_cast<const void*>(p_ + i + 1),
                     static_cast<std::size_t>(n - i - 1) * sizeof(T));
        std::memset(static_cast<void*>(p_ + n - 1), 0, sizeof(T));
        SetLength(n - 1);
    }

    T& operator[](int32_t i) noexcept
    {
        assert(i >= 0 && i < Length());
        return p_[i];
    }
    const T& operator[](int32_t i) const noexcept
    {
        assert(i >= 0 && i < Length());
        return p_[i];
    }
    T& At(int32_t i)
    {
        if (i < 0 || i >= Length())
            throw std::out_of_range("array index out of range");
        return p_[i];
    }
    const T& At(int32_t i) const { return const_cast<DynArray*>(this)->At(i); }
    bool InRange(int32_t i) const noexcept { return i >= 0 && i < Length(); }

    T* Data() noexcept { return p_; }
    const T* Data() const noexcept { return p_; }
    T* begin() noexcept { return p_; }
    T* end() noexcept { return p_ ? p_ + count() : nullptr; }
    const T* begin() const noexcept { return p_; }
    const T* end() const noexcept { return p_ ? p_ + count() : nullptr; }

    void Swap(DynArray& other) noexcept { std::swap(p_, other.p_); }

private:
    int32_t count() const noexcept { return qov_layout::blockCount(reinterpret_cast<char*>(p_)); }

    void copyFrom(const DynArray& other)
    {
        const int32_t n = other.Length();
        if (n == 0)
            return;
        char* data = qov_layout::blockRealloc(nullptr, static_cast<std::size_t>(n) * sizeof(T));
        T* items = reinterpret_cast<T*>(data);
        qov_layout::blockCount(data) = 0;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(items), other.p_, static_cast<std::size_t>(n) * sizeof(T));
        } else {
            int32_t built = 0;
            try {
                for (; built < n; ++built)
                    new (items + built) T(other.p_[built]);
            } catch (...) {
                for (int32_t i = 0; i < built; ++i)
                    items[i].~T();
                qov_layout::blockFree(data);
                throw;
            }
        }
        qov_layout::blockCount(data) = n;
        p_ = items;
    }

    T* p_ = nullptr;
};

// Text of any length, single-byte characters.
class DynString {
public:
    DynString() noexcept = default;
    explicit DynString(std::string_view text) { assign(text); }
    explicit DynString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    explicit DynString(const std::string& text) { assign(text); }
    DynString(const DynString& other) { assign(other.View()); }
    DynString(DynString&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~DynString() { qov_layout::blockFree(p_); }

    DynString& operator=(const DynString& other)
    {
        if (this != &other)
            assign(other.View());
        return *this;
    }
    DynString& operator=(DynString&& other) noexcept
    {
        if (this != &other) {
            qov_layout::blockFree(p_);
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    DynString& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    DynString& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
    DynString& operator=(const std::string& text) { return *this = std::string_view(text); }

    int32_t Length() const noexcept { return p_ ? qov_layout::blockCount(p_) : 0; }
    bool Empty() const noexcept { return p_ == nullptr; }
    const char* c_str() const noexcept { return p_ ? p_ : ""; }
    std::string_view View() const noexcept { return {c_str(), static_cast<std::size_t>(Length())}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const noexcept { return View(); }

    friend bool operator==(const DynString& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const DynString& a, const DynString& b) noexcept { return a.View() == b.View(); }

private:
    void assign(std::string_view text)
    {
        if (text.empty()) {
            qov_layout::blockFree(p_);
            p_ = nullptr;
            return;
        }
        if (text.size() > 0x7ffffffe)
            throw std::length_error("text too long");
        // The text may point into this string's own block.
        char* fresh = qov_layout::blockRealloc(nullptr, text.size() + 1);
        std::memcpy(fresh, text.data(), text.size());
        fresh[text.size()] = '\0';
        qov_layout::blockCount(fresh) = static_cast<int32_t>(text.size());
        qov_layout::blockFree(p_);
        p_ = fresh;
    }

    char* p_ = nullptr;
};

// A text field of fixed capacity: one length byte, then N characters. A longer
// text is cut to the capacity; bytes past the length are kept zero by Assign.
template <int N>
struct ShortString {
    static_assert(N > 0 && N < 256, "capacity must fit the length byte");
    static constexpr int Capacity = N;
    static constexpr int StoredSize = N + 1;

    uint8_t Len = 0;
    char Chars[N] = {};

    ShortString() = default;
    explicit ShortString(std::string_view text) { Assign(text); }
    ShortString& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) noexcept
    {
        const std::size_t n = std::min<std::size_t>(text.size(), N);
        // An empty view may carry no address, and memmove wants one even for 0 bytes.
        if (n > 0)
            std::memmove(Chars, text.data(), n);
        std::memset(Chars + n, 0, N - n);
        Len = static_cast<uint8_t>(n);
    }

    int Length() const noexcept { return Len <= N ? Len : N; }
    std::string_view View() const noexcept { return {Chars, static_cast<std::size_t>(Length())}; }
    std::string Str() const { return std::string(View()); }

    // The stored form is the record itself; a length byte beyond the capacity
    // (a damaged or hand-made file) is clamped.
    void LoadStored(const unsigned char* bytes) noexcept
    {
        std::memcpy(this, bytes, StoredSize);
        if (Len > N)
            Len = N;
    }
    void SaveStored(unsigned char* bytes) const noexcept { std::memcpy(bytes, this, StoredSize); }

    friend bool operator==(const ShortString& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const ShortString& a, const ShortString& b) noexcept { return a.View() == b.View(); }
};

// A fixed array indexed Lo..Hi, as the shared records declare some of theirs.
template <typename T, int Lo, int Hi>
struct RangeArray {
    static_assert(Hi >= Lo);
    T Items[Hi - Lo + 1] = {};
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    T& operator[](int i) noexcept
    {
        assert(i >= Lo && i <= Hi);
        return Items[i - Lo];
    }
    const T& operator[](int i) const noexcept
    {
        assert(i >= Lo && i <= Hi);
        return Items[i - Lo];
    }
};

// A window handle as stored in shared records: pointer-sized, zero for none.
using WindowHandle = std::uintptr_t;
