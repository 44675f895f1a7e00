#pragma once
// quillplot --fit FORMULA DATAFILE [options]: fits a formula to a data file
// without a window and prints the result as JSON.
#include <string>
#include <vector>

// `args` are the words after "--fit". Returns the process exit status.
int RunFitCommand(const std::vector<std::string>& args);
