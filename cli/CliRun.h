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

// Decides whether a delivered entry is printed (typ: 0 file, 1 folder). Empty: every entry.
// walkAttributes: CBApiDir::EntryAttributes of the entry, 0 when unknown.
using EntryFilter = std::function<bool(const std::string& path, int16_t typ, uint32_t walkAttributes)>;

// `cancelled` ends the test of a file in the middle of it (the file then counts as not containing).
EntryFilter MakeEntryFilter(const CliOptions& options, std::function<bool()> cancelled = {});
std::unique_ptr<EntryPrinter> MakeEntryPrinter(const CliOptions& options, OutputSink& sink);

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err);
