#pragma once
// The search request of a command line that reads a folder.
#include <string>

#include "cli/CliOptions.h"
#include "search/engine/SearchRequest.h"

// folder: the folder to read as the walk takes it (the options' own, cleaned).
SearchRequest SearchRequestOf(const CliOptions& options, std::string folder);
