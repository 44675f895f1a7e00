#pragma once
// Reads the data files of a figure into the point arrays, regenerates its
// formula curves, and writes back series whose points were deleted by hand.
#include <functional>
#include <string>

#include "model/DataFileCache.h"

struct FigureModel;
class UserQuestions;
class MessageTable;

// What becomes of a series whose data file is not there when it is read.
// Search: looked for (documents folder, figure folder, then the user).
// Keep: the series keeps the points it has and nothing is asked or told;
// auto refresh reads this way, because an outside program may be deleting
// and writing the file at that moment and a question would come again at
// every poll.
enum class GoneFiles { Search, Keep };

// Reads every data-file series 1..NumDataSeries - NumSplineCurve and
// regenerates the formula curves among them. A data file that cannot be found
// is searched for with the user's help; cancelling leaves NumData 0.
// Files unchanged since they were last read give their points from the
// data-file cache unless `freshness` asks for the disk.
void LoadDataSeries(FigureModel& m, UserQuestions& ui, const MessageTable& msg,
                    DataFreshness freshness = DataFreshness::Cached, GoneFiles gone = GoneFiles::Search);

// Reads series i only (no search, no curve regeneration): the data file part of
// LoadDataSeries. Returns false when the file could not be read.
bool ReadDataFile(FigureModel& m, int i, const std::string& path, UserQuestions& ui, const MessageTable& msg,
                  DataFreshness freshness = DataFreshness::Cached);

// The reload command without the window: with one figure open, reads every
// series from disk and "Quillplot.msg" beside the first series' file into Gval.
void ReloadData(FigureModel& m, UserQuestions& ui, const MessageTable& msg, GoneFiles gone = GoneFiles::Search);

// Runs between the size check and the read of every data file, with the
// file's path, so that a test can change the file there as an outside
// program might. Nothing runs there unless one is set; an empty function
// removes it.
void SetDataFileReadHook(std::function<void(const std::string& path)> hook);

// Writes every series with TrimmedDataSeries 1 to a two-column file the user
// names, and points the series at it.
void SaveTrimmedDataSeries(FigureModel& m, UserQuestions& ui, const MessageTable& msg);

// Text of the message that ends the read of a file at a line too long to be
// data (a file of binary zeros, say, is a single line as long as the file).
std::string LineTooLongMessage(const std::string& path, long long line);

// Text of "The number of data points must be less than 100000 for each data series. ..."
std::string TooManyPointsMessage();
