// Little-endian field readers and writers over memory buffers. The database
// files are read whole into memory and written from memory in one go, so no
// field costs a system call.
#pragma once

#include "framework/shared_layout.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

// Thrown by ByteReader when the data ends or a count cannot be honoured.
class ByteFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds up the memory that dynamic arrays will take, refusing a sum that
// overflows.
class AllocationTally {
public:
    void Add(int64_t bytes)
    {
        if (bytes < 0 || __builtin_add_overflow(bytes_, bytes, &bytes_))
            throw ByteFormatError("impossible allocation size");
    }
    // One array of count elements; an empty array holds no block.
    void Array(int64_t count, int64_t elementSize)
    {
        if (count < 0 || elementSize < 0)
            throw ByteFormatError("negative count");
        if (count == 0)
            return;
        int64_t payload = 0;
        if (__builtin_mul_overflow(count, elementSize, &payload))
            throw ByteFormatError("impossible allocation size");
        Add(payload);
        Add(static_cast<int64_t>(qov_layout::kBlockHeader));
    }
    int64_t Bytes() const noexcept { return bytes_; }

private:
    int64_t bytes_ = 0;
};

class ByteReader {
public:
    // A file states some shapes once (a header's games, a set list) and the
    // reader gives every record its own copy without reading a byte for it, so
    // checking counts against the bytes left does not bound the memory. What the
    // records of one file may take is capped at a fixed multiple of its size,
    // plus a floor that keeps every ordinary file far below the cap.
    static constexpr int64_t kRecordMemoryFloor = int64_t{64} << 20;
    static constexpr int64_t kRecordMemoryPerByte = 32;

    ByteReader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size), size_(size) {}

    std::size_t Remaining() const noexcept { return static_cast<std::size_t>(end_ - p_); }
    std::size_t Offset(const unsigned char* start) const noexcept { return static_cast<std::size_t>(p_ - start); }

    uint8_t U8()
    {
        need(1);
        return *p_++;
    }
    bool Bool() { return U8() != 0; }
    int32_t I32() { return get<int32_t>(); }
    uint16_t U16() { return get<uint16_t>(); }
    double F64() { return get<double>(); }

    template <int N>
    void Short(ShortString<N>& s)
    {
        need(ShortString<N>::StoredSize);
        s.LoadStored(p_);
        p_ += ShortString<N>::StoredSize;
    }

    void Bytes(void* dst, std::size_t n)
    {
        need(n);
        if (n)
            std::memcpy(dst, p_, n);
        p_ += n;
    }

    // A stored count that sizes an array: negative, or more elements than the
    // rest of the data could hold at minElementSize bytes each, is refused
    // before anything is allocated.
    int32_t Count(int64_t minElementSize)
    {
        const int32_t n = I32();
        CheckFits(n, minElementSize);
        return n;
    }

    // The same check for a number of elements derived from earlier fields.
    void CheckFits(int64_t elements, int64_t elementSize) const
    {
        if (elements < 0 || elementSize < 0)
            throw ByteFormatError("negative count");
        int64_t bytes = 0;
        if (__builtin_mul_overflow(elements, elementSize, &bytes) ||
            static_cast<uint64_t>(bytes) > Remaining())
            throw ByteFormatError("count exceeds the data");
    }

    // Refuses records whose copies together would take more than the cap.
    void CheckRecordMemory(int64_t records, int64_t bytesPerRecord) const
    {
        if (records < 0 || bytesPerRecord < 0)
            throw ByteFormatError("negative count");
        int64_t bytes = 0;
        if (__builtin_mul_overflow(records, bytesPerRecord, &bytes) ||
            bytes > kRecordMemoryFloor + kRecordMemoryPerByte * static_cast<int64_t>(size_))
            throw ByteFormatError("the records would need far more memory than the file holds");
    }

private:
    void need(std::size_t n) const
    {
        if (Remaining() < n)
            throw ByteFormatError("unexpected end of data");
    }
    template <typename T>
    T get()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    std::size_t size_;
};

class ByteWriter {
public:
    std::vector<unsigned char>& Buffer() noexcept { return buf_; }
    const std::vector<unsigned char>& Buffer() const noexcept { return buf_; }
    void Reserve(std::size_t n) { buf_.reserve(n); }

    void U8(uint8_t v) { buf_.push_back(v); }
    void Bool(bool v) { buf_.push_back(v ? 1 : 0); }
    void I32(int32_t v) { put(v); }
    void U16(uint16_t v) { put(v); }
    void F64(double v) { put(v); }

    template <int N>
    void Short(const ShortString<N>& s)
    {
        const std::size_t at = buf_.size();
        buf_.resize(at + ShortString<N>::StoredSize);
        s.SaveStored(buf_.data() + at);
    }
    // An empty string[N] field (length 0, zero characters).
    void EmptyShort(int n) { buf_.insert(buf_.end(), static_cast<std::size_t>(n) + 1, 0); }

    void Bytes(const void* src, std::size_t n)
    {
        if (n == 0)
            return; // an empty array has no address
        const auto* b = static_cast<const unsigned char*>(src);
        buf_.insert(buf_.end(), b, b + n);
    }

private:
    template <typename T>
    void put(T v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        buf_.insert(buf_.end(), b, b + sizeof(T));
    }

    std::vector<unsigned char> buf_;
};
