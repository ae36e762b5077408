/*
 * Copies a CliOptions field by field into a SearchRequest for a folder walk. The folder comes in
 * separately, cleaned by the caller, rather than from options.folder.
 */
#include "cli/CliRequest.h"

#include <utility>

#include "cli/CliRun.h"

SearchRequest SearchRequestOf(const CliOptions& options, std::string folder) {
  SearchRequest request;
  request.patterns = options.patterns;
  request.folder = std::move(folder);
  request.includeSubfolders = options.includeSubfolders;
  request.attrReadOnly = options.attrReadOnly;
  request.attrHidden = options.attrHidden;
  request.attrSystem = options.attrSystem;
  request.attrArchiv = options.attrArchiv;
  request.filter = options.filter;
  request.text = options.text;
  request.textMode = options.textMode;
  request.caseSensitive = options.caseSensitive;
  request.content = options.content;
  // The -j count becomes exactly that many threads; without -j, CheckThreads::Default() is used.
  request.threads = CheckThreadsOf(options);
  request.limit = options.limit;
  return request;
}
