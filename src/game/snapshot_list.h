#pragma once
// SnapshotList: one list of an event's snapshot (save ids, costs, powers, zones, mana...), a
// read-only view into the one block of numbers that holds every list of that snapshot. The block
// is shared with the previous event when the two snapshots are the same.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

namespace fb {

class GameEvent;

// What every list is: numbers in a block that its event holds.
class SnapshotListBase {
protected:
    friend class GameEvent;
    const int32_t* data_ = nullptr;
    uint32_t size_ = 0;
};

// T is int32_t or an enumeration stored as one.
template <class T>
class SnapshotList : public SnapshotListBase {
public:
    using value_type = T;
    using size_type = size_t;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = T;

        const_iterator() = default;
        explicit const_iterator(const int32_t* at) : at_(at) {}
        T operator*() const { return static_cast<T>(*at_); }
        T operator[](difference_type n) const { return static_cast<T>(at_[n]); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator was = *this;
            --at_;
            return was;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const int32_t* at_ = nullptr;
    };
    using iterator = const_iterator;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T operator[](size_t i) const { return static_cast<T>(data_[i]); }
    const_iterator begin() const { return const_iterator(data_); }
    const_iterator end() const { return const_iterator(data_ + size_); }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const SnapshotList& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SnapshotList& a, const SnapshotList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

template <class T>
struct IsSnapshotList : std::false_type {};
template <class T>
struct IsSnapshotList<SnapshotList<T>> : std::true_type {};

}  // namespace fb
