#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace fb::engine {

// A few threads that share out numbered pieces of one job (the bands of a frame's rows) with the
// calling thread. Run returns when every piece is done. Each taker, the caller included, has its
// own scratch row of `rowLength` pixels. With one thread in all, everything runs on the caller.
class BandWorkers {
public:
    using Job = void (*)(void* context, int piece, uint32_t* scratch);

    // threads: how many take pieces in all, the caller included (at least 1).
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs job(context, i, scratch) for i in [0, pieces), each piece once, in any order across threads.
    void Run(int pieces, int rowLength, Job job, void* context);

private:
    void Work(size_t index);
    void TakePieces(uint32_t* scratch);

    std::vector<std::thread> workers_;
    std::vector<std::vector<uint32_t>> scratch_;  // one a taker; the caller's is the last
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;  // bumped for each job
    bool stopping_ = false;
    Job job_ = nullptr;
    void* context_ = nullptr;
    int pieces_ = 0;
    int next_ = 0;     // the next piece to take (under mutex_)
    int pending_ = 0;  // pieces not yet done (under mutex_)
};

}  // namespace fb::engine
