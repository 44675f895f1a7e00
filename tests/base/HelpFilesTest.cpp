// The help folder's files: contents levels, index order, page titles, the
// full-text search, the context map, and the help shipped with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "model/FilePaths.h"
#include "model/HelpFiles.h"
#include "model/IniFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Leading tabs give the level and "=" splits the title from the page name, which gets ".htm". The
// expected entries show that two leading blanks count as two levels, a blank line gives no entry,
// "\r\n" loses its "\r", and only the first "=" splits, so "Equals=a=b" names "a=b.htm".
TEST(HelpContents, IndentsGiveLevelsAndEqualsGivesAPage) {
  const std::string text =
      "Getting started\n"
      "\tPlot types=plot types\n"
      "\t\tScatter=scatter\n"
      "\n"
      "  Two blanks=two\r\n"
      "Reference\n"
      "\t\t\tToo deep=deep\n"
      "Equals=a=b\n";
  // "Too deep" has three tabs under a level-0 entry yet gets level 1, so an entry is never more
  // than one level below the one before it.
  const std::vector<HelpNode> expected = {
      {0, "Getting started", ""},  {1, "Plot types", "plottypes.htm"}, {2, "Scatter", "scatter.htm"},
      {2, "Two blanks", "two.htm"}, {0, "Reference", ""},              {1, "Too deep", "deep.htm"},
      {0, "Equals", "a=b.htm"},
  };
  EXPECT_EQ(ParseHelpContents(text), expected);
}

TEST(HelpContents, PageNamesLoseBlanksAndStopAtAHundredCharacters) {
  // Blanks are dropped from the page name, so "plot types" becomes "plottypes.htm".
  EXPECT_EQ(HelpPageFileName("plot types"), "plottypes.htm");
  EXPECT_EQ(HelpPageFileName(" axis "), "axis.htm");
  // The 120 letters are cut to 100 before ".htm" is added.
  EXPECT_EQ(HelpPageFileName(std::string(120, 'p')), std::string(100, 'p') + ".htm");
}

TEST(HelpContents, AVeryLongContentsIsCut) {
  std::string text;
  // Each of the 400 lines names a page, so the count can only come out at kMaxHelpEntries if the
  // parse stops there.
  for (int k = 0; k < 400; ++k) text += "t" + std::to_string(k) + "=p\n";
  EXPECT_EQ(ParseHelpContents(text).size(), static_cast<std::size_t>(kMaxHelpEntries));
}

TEST(HelpIndex, SortedWithoutLetterCaseAndLinesWithoutEqualsLeftOut) {
  // The sort ignores letter case, so "axes" comes before "Data file". Page names follow the
  // contents' rule, so "data file" becomes "datafile.htm".
  const std::vector<HelpEntry> expected = {{"axes", "axis.htm"}, {"Data file", "datafile.htm"}, {"Zoom", "zoom.htm"}};
  EXPECT_EQ(ParseHelpIndex("Zoom=zoom\nno page here\naxes=axis\r\nData file=data file\n"), expected);
}

TEST(HelpPages, TitleIsFoundInAnyLetterCase) {
  // Only the first title counts, and an opening tag that is never closed gives an empty title.
  const char* rows[][2] = {
      {"<html><head><TITLE>Fitting</TITLE></head>", "Fitting"},
      {"<title>Axis dialog</Title><title>second</title>", "Axis dialog"},
      {"<title>never closed", ""},
      {"<h1>no title</h1>", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(HelpPageTitle(row[0]), row[1]) << row[0];
  // The closing tag is looked for only in the 1000 characters after the opening one.
  EXPECT_EQ(HelpPageTitle("<title>" + std::string(1001, 'x') + "</title>"), "");
}

TEST(HelpPages, SearchFindsPagesByTheirTextInAnyLetterCase) {
  TempFolder folder("qp_help_");
  folder.Write("fit.htm", "<TITLE>Fitting</TITLE><p>Levenberg-Marquardt fit</p>");
  folder.Write("axis.htm", "<title>Axes</title><p>logarithmic axis</p>");
  folder.Write("backup.htm", "<title>Back-up</title><p>a ZIP archive</p>");
  // The word "fit" in a ".txt" file finds nothing, so only ".htm" pages are searched.
  folder.Write("notes.txt", "<title>Not a page</title> fit");
  const std::vector<HelpEntry> fit = {{"Fitting", "fit.htm"}};
  const std::vector<HelpEntry> zip = {{"Back-up", "backup.htm"}};
  for (const char* word : {"fit", "FIT", "Fit", "levenberg"}) EXPECT_EQ(SearchHelpPages(folder.Path(""), word), fit) << word;
  for (const char* word : {"zip", "ZIP", "Zip"}) EXPECT_EQ(SearchHelpPages(folder.Path(""), word), zip) << word;
  EXPECT_TRUE(SearchHelpPages(folder.Path(""), "spline").empty());
  // Mark-up counts as text.
  EXPECT_EQ(SearchHelpPages(folder.Path(""), "<p>").size(), 3u);
  // A folder that does not exist gives no results rather than a failure.
  EXPECT_TRUE(SearchHelpPages(folder.Path("none"), "fit").empty());
}

TEST(HelpIndex, TypingSelectsTheLastMatchingKeyword) {
  const std::vector<std::string> keywords = {"axes", "Axis dialog", "tax", "Zoom"};
  // "ax" occurs in "axes", "Axis dialog" and "tax", and the last of them, index 2, wins. A keyword
  // only has to contain the typed text, not start with it.
  EXPECT_EQ(LastMatch(keywords, "ax"), 2);
  // Letter case does not matter.
  EXPECT_EQ(LastMatch(keywords, "AX"), 2);
  EXPECT_EQ(LastMatch(keywords, "Axis"), 1);
  EXPECT_EQ(LastMatch(keywords, "zoom"), 3);
  EXPECT_EQ(LastMatch(keywords, "q"), -1);
  // Empty typing selects nothing, although every keyword contains the empty text.
  EXPECT_EQ(LastMatch(keywords, ""), -1);
}

TEST(HelpContext, NumberGivesItsPageOrTheIntroduction) {
  IniFile map;
  map.LoadFromText("[ID]\n1=messagebox\n37=integral\n5=\n6=  \n");
  EXPECT_EQ(HelpPageForContext(map, 37), "integral");
  // Number 0 has no key of its own and gives the page of number 1.
  EXPECT_EQ(HelpPageForContext(map, 0), "messagebox");
  EXPECT_EQ(HelpPageForContext(map, 38), "introduction");
  // A number without a page opens the introduction rather than no page.
  EXPECT_EQ(HelpPageForContext(map, 5), "introduction");
  EXPECT_EQ(HelpPageForContext(map, 6), "introduction");
}

// The help that comes with the program: every page that the contents, the
// index and the context map name exists and has a title, and every page is
// reachable from the contents.
TEST(ShippedHelp, EveryNamedPageExistsAndHasATitle) {
  // QP_SOURCE_DIR is a compile definition, so the check reads the help in the source tree.
  const std::string folder = HelpFolder(QP_SOURCE_DIR);
  std::string contents, index;
  ASSERT_TRUE(ReadWholeFile(folder + kHelpContentsFile, contents));
  ASSERT_TRUE(ReadWholeFile(folder + kHelpIndexFile, index));
  IniFile map;
  ASSERT_TRUE(map.Load(folder + kHelpContextFile));
  std::set<std::string> named, inContents;
  for (const HelpNode& n : ParseHelpContents(contents))
    if (!n.page.empty()) named.insert(n.page), inContents.insert(n.page);
  for (const HelpEntry& e : ParseHelpIndex(index)) named.insert(e.page);
  // Numbers whose lookup falls back to the default page are skipped, except number 1. Adding 60
  // fallbacks would only repeat the default page.
  for (int context = 1; context <= 60; ++context) {
    const std::string page = HelpPageForContext(map, context);
    if (page != kHelpDefaultPage || context == 1) named.insert(page + ".htm");
  }
  named.insert(std::string(kHelpDefaultPage) + ".htm");
  for (const std::string& page : named) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(folder + page, text)) << page << " is named but missing";
    EXPECT_FALSE(HelpPageTitle(text).empty()) << page << " has no title";
  }
  // An empty search word is found in every page's text, so this walks every ".htm" page in the
  // folder.
  for (const HelpEntry& page : SearchHelpPages(folder, ""))
    EXPECT_TRUE(inContents.count(page.page)) << page.page << " is not in the contents";
  for (const char* icon : {"bookshut.bmp", "bookopen.bmp", "helpindex.bmp"})
    EXPECT_TRUE(FileExists(folder + icon)) << icon;
}

}  // namespace
