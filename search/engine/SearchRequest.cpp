/*
 * Configures the reader for the request's walk and derives the content criteria from its text.
 */
#include "search/engine/SearchRequest.h"

SearchCriteria ApplyRequest(const SearchRequest& request, dirreader::CBApiDir& reader) {
  reader.SetReadType(dirreader::Delivery::Events);
  reader.SetContentType(dirreader::ReadContent::FilesAndFolders);
  reader.SetIncludeSubDirs(request.includeSubfolders);
  reader.SetAttrReadOnly(request.attrReadOnly);
  reader.SetAttrHidden(request.attrHidden);
  reader.SetAttrSystem(request.attrSystem);
  reader.SetAttrArchiv(request.attrArchiv);
  reader.SetPath(request.folder);
  reader.SetPattern(request.patterns);
  reader.SetEntryFilter(request.filter);

  SearchCriteria criteria;
  // Without a text the criteria stay at their defaults, with no forms, so no file is opened; the
  // content options are copied either way.
  if (request.text) criteria = SearchCriteria::FromUtf8Input(*request.text, request.textMode, request.caseSensitive);
  criteria.content = request.content;
  return criteria;
}
