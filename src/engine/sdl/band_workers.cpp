/*
 * Shares the numbered pieces of a job between waiting threads and the caller. Run publishes the
 * job under the mutex, bumps generation_ and wakes the workers; they and the caller then draw
 * piece numbers from next_ through TakePieces, and Run waits until pending_ reaches 0. Only one
 * Run may be under way at a time, since the job fields are shared.
 */
#include "engine/sdl/band_workers.h"

#include <algorithm>

namespace fb::engine {

BandWorkers::BandWorkers(int threads) {
    // Four threads in all mean three workers and four scratch rows.
    threads = std::max(1, threads);
    scratch_.resize(static_cast<size_t>(threads));
    for (int i = 0; i + 1 < threads; ++i) workers_.emplace_back([this, i] { Work(static_cast<size_t>(i)); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void BandWorkers::TakePieces(uint32_t* scratch) {
    // Pieces are taken one at a time under the lock: a frame has a few dozen, each far longer
    // than the lock.
    std::unique_lock<std::mutex> lock(mutex_);
    while (next_ < pieces_) {
        const int piece = next_++;
        lock.unlock();
        job_(context_, piece, scratch);
        lock.lock();
        if (--pending_ == 0) done_.notify_all();
    }
}

void BandWorkers::Work(size_t index) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A worker that wakes after the job is finished still records its generation, finds no
            // piece left and waits for the next one.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        TakePieces(scratch_[index].data());
    }
}

void BandWorkers::Run(int pieces, int rowLength, Job job, void* context) {
    if (pieces <= 0) return;
    const size_t length = static_cast<size_t>(std::max(1, rowLength));
    for (auto& s : scratch_)
        if (s.size() < length) s.resize(length);
    if (workers_.empty() || pieces == 1) {
        for (int i = 0; i < pieces; ++i) job(context, i, scratch_.back().data());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        context_ = context;
        pieces_ = pieces;
        next_ = 0;
        pending_ = pieces;
        ++generation_;
    }
    wake_.notify_all();
    TakePieces(scratch_.back().data());
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
    context_ = nullptr;
}

}  // namespace fb::engine
