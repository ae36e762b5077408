#pragma once
// dateisuche-cli's work: reads a folder through CBApiDir (event delivery) or prints a file list
// file, and returns the exit status (0 lines printed, 1 none, 2 usage or list file error).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/CliOptions.h"
#include "cli/EntryOutput.h"
#include "cli/PlaceOutput.h"
#include "search/engine/CheckPool.h"
#include "search/engine/UnreadableCounts.h"

// The documents and archives that could not be read, as the one line on standard error says
// them: "3 files could not be read: 2 encrypted, 1 damaged"; empty when there were none.
std::string UnreadableLine(const UnreadableCounts& counts);

// The threads of a run's content checks: -j N exactly, else the default.
CheckThreads CheckThreadsOf(const CliOptions& options);
// search: the prepared text search of --json and --where (none: no text search); extraction: their
// look into documents and archives (none: their bytes only).
std::unique_ptr<EntryPrinter> MakeEntryPrinter(const CliOptions& options, OutputSink& sink, PreparedSearch search = {},
                                               PreparedExtraction extraction = {});
PlaceOutputOptions PlaceOutputOptionsOf(const CliOptions& options, const OutputSink& sink);

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err);
