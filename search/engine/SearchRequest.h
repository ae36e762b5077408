#pragma once
// One search as a front end asks for it, the window from its controls and dateisuche-cli from its
// options: which entries the walk lists (names, folder, subfolders, attributes, times, sizes,
// folders to skip), which text the files among them must hold and where it is looked for, how
// many threads test the contents, and after how many listed entries the run ends.
#include <optional>
#include <string>

#include "dirreader/CBApiDir.h"
#include "dirreader/EntryFilter.h"
#include "search/engine/CheckPool.h"
#include "search/engine/SearchCriteria.h"

struct SearchRequest {
  std::string patterns = "*.*";  // name patterns separated by ";"
  std::string folder;
  bool includeSubfolders = true;
  bool attrReadOnly = true;  // which entries may be listed: R, H, S, A
  bool attrHidden = true;
  bool attrSystem = true;
  bool attrArchiv = true;
  dirreader::EntryFilter filter;  // times, sizes, folders to skip
  // The contained text in UTF-8, as SearchCriteria::FromUtf8Input takes it. None (and likewise an
  // empty text or a list without a valid byte): every entry is listed and no file is opened.
  std::optional<std::string> text;
  TextMode textMode = TextMode::Normal;
  bool caseSensitive = false;
  ContentOptions content;
  CheckThreads threads = CheckThreads::Default();
  std::optional<long long> limit;  // listed entries after which the run ends; none: no end
};

// Sets the reader up to walk for the request, delivering files and folders as events (its
// EntrySink, the run's content check, takes them), and returns the criteria of the contents.
SearchCriteria ApplyRequest(const SearchRequest& request, dirreader::CBApiDir& reader);
