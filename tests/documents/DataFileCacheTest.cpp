// Data files are parsed once while they stay the same, and always again
// when they change.
#include "model/DataFileCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class DataCache : public testing::Test {
 protected:
  void SetUp() override {
    cache.Clear();
    cache.SetCapacity(std::size_t{512} << 20);
    m->SetInitialParameters();
    m->NumDataSeries = 3;
    const std::string a = folder.Write("a.txt", "1 10 100\n2 20 200\n3 30 300\n");
    const std::string b = folder.Write("b.txt", "5 50\n6 60\n");
    m->DataSeries[1] = a, m->Xb[1] = 1, m->Yl[1] = 2;
    m->DataSeries[2] = a, m->Xb[2] = 1, m->Yl[2] = 3;  // the same file, another column
    m->DataSeries[3] = b, m->Xb[3] = 1, m->Yl[3] = 2;
    Settle();
    cache.ResetCounters();
  }
  void TearDown() override { cache.SetCapacity(std::size_t{512} << 20); }

  // Files read within a moment of their last change are not trusted.
  static void Settle() {
    std::this_thread::sleep_for(std::chrono::nanoseconds(DataFileCache::kRacyMarginNs) + std::chrono::milliseconds(20));
  }
  long long Parses() const { return cache.Parses(); }
  void Load(DataFreshness f = DataFreshness::Cached) { LoadDataSeries(*m, ui, msg, f); }

  DataFileCache& cache = DataFileCache::Shared();
  TempFolder folder{"qp_cache_"};
  std::unique_ptr<FigureModel> m = std::make_unique<FigureModel>();
  ScriptedQuestions ui;
  MessageTable msg;
};

TEST_F(DataCache, UnchangedFilesAreParsedOnce) {
  Load();
  EXPECT_EQ(Parses(), 3);
  m->ClearPoints(2);
  Load();
  Load();
  EXPECT_EQ(Parses(), 3);
  EXPECT_EQ(m->NumData[2], 3);
  EXPECT_EQ(m->GY[2][3], 300);
  EXPECT_EQ(m->GY[1][3], 30);
  EXPECT_EQ(cache.Hits(), 6);
}

TEST_F(DataCache, ASeriesReadAnotherWayIsParsedAgain) {
  Load();
  m->Yl[3] = 1;
  Load();
  EXPECT_EQ(Parses(), 4);
  EXPECT_EQ(m->GY[3][1], 5);
  m->ReadStart[1] = 2;
  m->XConvert[2] = 1, m->XConverter[2] = "x * 2";
  Load();
  EXPECT_EQ(Parses(), 6);
  EXPECT_EQ(m->NumData[1], 2);
  EXPECT_EQ(m->GX[2][1], 2);
}

TEST_F(DataCache, AChangedFileIsAlwaysReadAgain) {
  Load();
  const auto stamp = fs::last_write_time(m->DataSeries[3]);
  // Same size, and the old modification time put back: the change time still tells.
  folder.Write("b.txt", "7 70\n8 80\n");
  fs::last_write_time(m->DataSeries[3], stamp);
  Load();
  EXPECT_EQ(Parses(), 4);
  EXPECT_EQ(m->GY[3][1], 70);

  // A file replaced by another one under the same name.
  const std::string fresh = folder.Write("c.txt", "9 90\n9 91\n");
  fs::rename(fresh, m->DataSeries[3]);
  Load();
  EXPECT_EQ(Parses(), 5);
  EXPECT_EQ(m->GY[3][2], 91);
}

TEST_F(DataCache, AFileReadJustAfterItChangedIsNotKept) {
  folder.Write("b.txt", "1 1\n");
  Load();
  Load();
  EXPECT_EQ(Parses(), 2 + 2);  // b twice; a's two series once each
  Settle();
  Load();
  Load();
  EXPECT_EQ(Parses(), 5);
}

TEST_F(DataCache, ReloadReadsFromDiskAndReadEndPastTheEndStillMatches) {
  m->ReadEnd[3] = 500;
  Load();
  EXPECT_EQ(m->ReadEnd[3], 2);
  m->ReadEnd[3] = 500;  // as a figure file read again would say
  Load();
  EXPECT_EQ(Parses(), 3);
  EXPECT_EQ(m->ReadEnd[3], 2);
  Load(DataFreshness::FromDisk);
  EXPECT_EQ(Parses(), 6);
}

TEST_F(DataCache, TheLeastRecentlyUsedGoWhenTheCacheIsFull) {
  Load();
  EXPECT_GT(cache.BytesHeld(), 0u);
  cache.SetCapacity(1);
  EXPECT_EQ(cache.BytesHeld(), 0u);
  Load();
  EXPECT_EQ(Parses(), 6);
}

// A run that reads every file once keeps no copy of the points, and still
// reads every point.
TEST_F(DataCache, NoCapacityKeepsNothing) {
  cache.SetCapacity(0);
  EXPECT_FALSE(cache.Keeps());
  Load();
  EXPECT_EQ(cache.BytesHeld(), 0u);
  EXPECT_EQ(m->NumData[1], 3);
  EXPECT_EQ(m->GY[2][3], 300);
  Load();
  EXPECT_EQ(Parses(), 6);
}

TEST_F(DataCache, EmptyAndMissingFilesKeepThePoints) {
  Load();
  folder.Write("b.txt", "");
  Load();
  EXPECT_EQ(m->NumData[3], 2);
  EXPECT_EQ(m->GY[3][2], 60);
}

}  // namespace
