#pragma once
// dateisuche-cli's work: reads a folder through CBApiDir (event delivery) or prints a file list
// file, and returns the exit status (0 lines printed, 1 none, 2 usage or list file error).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "cli/CliOptions.h"
#include "cli/EntryOutput.h"
#include "search/engine/ContentCheckQueue.h"

// The content test of a run (-t, -m, -c) on -j threads: entries the walk delivers go in through
// Add and come out to deliver in walk order, only those that are listed. Without a text every
// entry is listed and no file is opened. Once stopped returns true nothing more comes out.
std::unique_ptr<ContentCheckQueue> MakeContentChecks(const CliOptions& options,
                                                     ContentCheckQueue::Deliver deliver,
                                                     ContentCheckQueue::Stopped stopped);
std::unique_ptr<EntryPrinter> MakeEntryPrinter(const CliOptions& options, OutputSink& sink);

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err);
