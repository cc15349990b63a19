/*
 * Tests FileWatchQueue alone: single-threaded order, refilling after draining, concurrent pushes
 * drained by one consumer, and prepare discarding leftovers. Records are built as type, timestamp,
 * path, and the concurrent case reuses type as producer id and timestamp as sequence number.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "platform/native/FileWatchQueue.h"

using zerv::FileChange;
using zerv::FileWatchQueue;

TEST(FileWatchQueue, AnEmptyQueueGivesNothingAndStaysOnItsPlaceholder) {
  FileWatchQueue q;
  EXPECT_FALSE(q.pop());
  EXPECT_TRUE(q.empty());
}

TEST(FileWatchQueue, RecordsComeOutInTheOrderTheyWentIn) {
  FileWatchQueue q;
  for (int i = 0; i < 5; ++i) q.push({1, double(i), "p" + std::to_string(i)});
  for (int i = 0; i < 5; ++i) {
    auto c = q.pop();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->path, "p" + std::to_string(i));
  }
  EXPECT_FALSE(q.pop());
  q.push({3, 0, "again"});  // the placeholder went back behind the last record
  EXPECT_EQ(q.pop()->path, "again");
  EXPECT_TRUE(q.empty());
}

TEST(FileWatchQueue, ManyProducersLoseNothingAndKeepEachProducersOrder) {
  FileWatchQueue q;
  constexpr int producers = 4, each = 2000;
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p)
    threads.emplace_back([&q, p] {
      for (int i = 0; i < each; ++i) q.push({p, double(i), ""});
    });
  std::map<int, int> next;  // producer -> next expected sequence number
  int received = 0;
  // The consumer spins on pop while the producers still push, so pops race with pushes.
  while (received < producers * each) {
    if (auto c = q.pop()) {
      // Only order within each producer is checked, since pushes from different threads interleave
      // freely.
      EXPECT_EQ(int(c->timestamp), next[c->type]++);
      ++received;
    }
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(q.pop());
}

TEST(FileWatchQueue, RecordsLeftAtPrepareAreDropped) {
  FileWatchQueue q;
  q.push({1, 0, "old"});
  q.prepare();
  EXPECT_FALSE(q.pop());
}
