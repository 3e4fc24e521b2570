// Display texts of a record made when first read, not when their figures are computed: a start
// computes every stock's figures for the folder queries, sorts and rankings, while a text is
// read only for the rows a list paints, a copy or an export.
//
// A computation marks each of its texts (up to 32) as shown, made from its figure, or not shown,
// the text for no figure; it may also set flags (bits 32 to 63) that the texts' maker reads,
// such as a mark before a number. Invariant: a text read is the text its computation would have
// written then, from the figures and flags as that computation left them; what the record writes
// after it leaves pending texts alone, so those figures are written by their computation only.
//
// Threads: Mark, SetFlag and WriteNow follow the record's write rules (the exclusive lock, or a
// thread alone with the records), asserted. Get may be called wherever the record may be read
// (the shared lock): the first reader that finds texts pending makes them under one mutex for
// all the records of its kind, and the pending set is cleared (release) only once they are
// written; the texts then stay as given until the record is next written. A make that throws
// (an allocation) leaves every text of that read pending, those it made included, and the next
// reader makes them again.
//
// The texts are built in place at their first write or make, not with the record: a start builds
// thousands of records whose texts are never read. Until then they read as a default Texts.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/RecordLock.h"

template <class Texts>
class TextsOnRead {
public:
    TextsOnRead() = default;
    ~TextsOnRead() {
        if (made_.load(std::memory_order_relaxed)) Built().~Texts();
    }
    // A copy takes the texts as given, those still to make and the flags they read. The source
    // is read under the mutex, since a reader of the source may be making its texts.
    TextsOnRead(const TextsOnRead& other) { CopyFrom(other); }
    TextsOnRead& operator=(const TextsOnRead& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Text `i` (0-31) is to be made at the next read: from its figure when shown.
    void Mark(int i, bool shown) {
        plat::AssertRecordsWritable();
        SetFlag(i, shown);
        pending_.store(pending_.load(std::memory_order_relaxed) | uint32_t{1} << i,
                       std::memory_order_relaxed);
    }
    // Each text of the mask (bit i for text i) as Mark(i, shown): a computation's group at once.
    void MarkEach(uint32_t mask, bool shown) {
        plat::AssertRecordsWritable();
        bits_ = shown ? bits_ | mask : bits_ & ~uint64_t{mask};
        pending_.store(pending_.load(std::memory_order_relaxed) | mask, std::memory_order_relaxed);
    }
    // A bit (0-63) the maker reads with the texts: a text's shown bit, or a flag from 32 on.
    void SetFlag(int bit, bool on) {
        plat::AssertRecordsWritable();
        bits_ = on ? bits_ | uint64_t{1} << bit : bits_ & ~(uint64_t{1} << bit);
    }
    bool Has(int bit) const { return (bits_ >> bit & 1) != 0; }

    // The texts, to write text `i` now (a setter's own text): it is no longer pending.
    Texts& WriteNow(int i) {
        plat::AssertRecordsWritable();
        pending_.store(pending_.load(std::memory_order_relaxed) & ~(uint32_t{1} << i),
                       std::memory_order_relaxed);
        return Build();
    }

    // The texts, each pending one first made by make(texts, i, shown).
    template <class Make>
    const Texts& Get(Make&& make) const {
        if (pending_.load(std::memory_order_acquire) == 0) return Current();
        std::lock_guard<std::mutex> lock(Mutex());
        Texts& texts = Build();
        for (uint32_t p = pending_.load(std::memory_order_relaxed); p != 0; p &= p - 1) {
            const int i = std::countr_zero(p);
            make(texts, i, Has(i));
        }
        pending_.store(0, std::memory_order_release);
        return texts;
    }

private:
    Texts& Built() const { return *std::launder(reinterpret_cast<Texts*>(storage_)); }
    // The texts as they stand: the defaults until they are built.
    const Texts& Current() const {
        static const Texts defaults;
        return made_.load(std::memory_order_acquire) ? Built() : defaults;
    }
    // The texts, built at the first call: by a writer, or by a reader under the mutex.
    Texts& Build() const {
        if (!made_.load(std::memory_order_relaxed)) {
            ::new (static_cast<void*>(storage_)) Texts();
            made_.store(true, std::memory_order_release);
        }
        return Built();
    }

    void CopyFrom(const TextsOnRead& other) {
        std::lock_guard<std::mutex> lock(Mutex());
        pending_.store(other.pending_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        bits_ = other.bits_;
        if (other.made_.load(std::memory_order_relaxed))
            Build() = other.Built();
        else if (made_.load(std::memory_order_relaxed))
            Built() = Texts();
    }

    // One for all the records of a kind: texts are made rarely (a row's first paint after its
    // figures changed) and briefly.
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }

    mutable std::atomic<uint32_t> pending_{0};
    mutable std::atomic<bool> made_{false};
    uint64_t bits_ = 0;
    alignas(Texts) mutable unsigned char storage_[sizeof(Texts)];
};
