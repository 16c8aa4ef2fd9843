#pragma once

#include <string>
#include <vector>

#include "LevelRun.h"

namespace levelcheck {

// Rows as tab-separated text with a header line, one level a line.
void writeRows(const std::vector<LevelRow>& rows, const std::string& file);
// Reads every rows file of a folder; throws std::runtime_error on a bad line.
std::vector<LevelRow> readRows(const std::string& folder);

// The difficulty curve: game seconds and lives lost per level, world by world, boss levels marked.
// Writes the data and script beside the picture and runs gnuplot; returns false if it failed.
bool plotCurve(const std::vector<LevelRow>& rows, const std::string& gnuplot,
               const std::string& png);

// Median, per-world figures and the slowest levels, as lines for the log.
std::vector<std::string> summary(const std::vector<LevelRow>& rows);

}  // namespace levelcheck
