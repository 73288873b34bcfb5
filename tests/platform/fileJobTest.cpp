// The file-work thread: one piece at a time, its end taken once, and a piece held by a disk that
// does not answer left behind by an owner that goes, to end on what it holds itself.
#include "FileJob.h"
#include "stalledDisk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(FileJob, OnePieceAtATimeAndItsEndTakenOnce) {
    platform::FileJob job;
    EXPECT_FALSE(job.takeEnd()) << "nothing started";
    auto ran = std::make_shared<std::atomic<int>>(0);
    {
        stalledDisk disk;
        ASSERT_TRUE(job.start([ran] { *ran += 1; }));
        ASSERT_TRUE(disk.held(1));
        EXPECT_TRUE(job.busy());
        EXPECT_FALSE(job.start([ran] { *ran += 10; })) << "refused while the first is under way";
        EXPECT_FALSE(job.takeEnd());
        EXPECT_FALSE(job.waitFor(0.01));
        disk.release();
        EXPECT_TRUE(job.waitFor(60));
    }
    EXPECT_TRUE(job.busy()) << "ended, its end not yet taken";
    EXPECT_FALSE(job.start([ran] { *ran += 100; }));
    EXPECT_TRUE(job.takeEnd());
    EXPECT_FALSE(job.takeEnd());
    EXPECT_FALSE(job.busy());
    EXPECT_EQ(ran->load(), 1);
    ASSERT_TRUE(job.start([ran] { *ran += 1000; }));
    EXPECT_TRUE(job.waitFor(60));
    EXPECT_TRUE(job.takeEnd());
    EXPECT_EQ(ran->load(), 1001);
}

TEST(FileJob, AnOwnerThatGoesLeavesAHeldPieceBehind) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    stalledDisk disk;
    {
        platform::FileJob job;
        ASSERT_TRUE(job.start([done] { *done = true; }));
        ASSERT_TRUE(disk.held(1));
    } // waits kEndSeconds, then goes without it
    EXPECT_FALSE(done->load());
    disk.release();
    while (!done->load())
        std::this_thread::yield();
    EXPECT_TRUE(done->load());
}

} // namespace
