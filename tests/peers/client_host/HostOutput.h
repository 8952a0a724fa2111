#pragma once
// Where the client host's lines go: the trail on standard output and in the
// log file, the engine's own lines in the log file (and on standard error
// with verbose, or without a log file). Every line starts with the host's
// tag. The writes happen on a thread of their own, in order; flush()
// before the process ends. Any thread.
#include <string>

namespace hostout {

// Opens the log file for appending ("" for none) and routes the engine's
// lines. False with the reason when the file cannot be opened.
bool start(const std::string& tag, const std::string& logPath, bool verbose, std::string* error);
void trail(const std::string& line);
// The first failed write to the log file, or "" while every write went in.
std::string writeFailure();
// Returns once every line so far is written.
void flush();
// Between frames: the writer is woken here for the lines of the frame, not
// by each line inside it.
void wake();

}  // namespace hostout
