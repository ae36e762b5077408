#pragma once
// CBApiDir, the directory reader: reads a folder (optionally with all its subfolders) for one or more
// name patterns and an attribute filter, and keeps or reports what it found in one of four ways
// chosen by ReadType: 0 events, 1 sorted lists, 2 buffers of NUL-terminated paths, 3 arrays
// (slots 1..n). It answers queries about what it holds and saves and loads file list files.
//
// Events are plain callbacks (see CBApiDirEvents), raised synchronously: the handler runs inside
// the operation that raises it, before that operation goes on. Arguments are passed by value, so a
// handler may keep or change them without effect on the reader.
//
// Order of events during ReadContens (ReadType 0, both kinds, IncludeSubDirs, pattern "*.*"):
//   StatusChanged(folder)                      only with ShowStatus; the start folder
//   for every entry, in the order the file system lists them:
//     EnumFilenames(path, 0, "")               a file
//     StatusChanged(path)                      only with ShowStatus and StatusDirsOnly False
//   or
//     EnumFilenames(path + "/", 1, "")         a folder, delivered just before it is entered
//     StatusChanged(path + "/")                with ShowStatus
//     ... the folder's own entries, recursively
//   ErrorOverflow(errtx, ign)                  ReadType 1 only, when a list refused entries
//   ReadDone()                                 last, unless Cancel is True
// With a pattern other than "*.*" and subfolders, each folder's matches are reported first and its
// subfolders are walked afterwards, one by one. A relay reports a text only when it differs from
// its previous text. SearchCanceled is raised by every assignment of True to Cancel, inside that
// assignment; after it no EnumFilenames and no StatusChanged follow in that read, and no ReadDone.
// A ReadContens started while a read of the same reader is running (from a handler or a yield)
// returns at once and changes nothing. Each reader has its walk state of its own: readers walking
// at once, on threads of their own or one inside a handler of another, do not meet.
//
// Behind the events: a host that runs a search sets an EntrySink, which takes every entry that
// EnumFilenames raises, right after the event, as the FoundEntry the walk made (its kind,
// attributes and, where the walk read it, its lstat). A false from the sink cancels the read, as
// SetCancel(True) does.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dirreader/Delivery.h"
#include "dirreader/EntryFilter.h"
#include "dirreader/EntrySink.h"
#include "dirreader/WalkState.h"
#include "platform/core/PropertyStore.h"
#include "platform/core/SortedStringList.h"
#include "platform/core/TextRelay.h"

namespace dirreader {

// The values of ContentType: which entries a read keeps (ReadType's values are those of Delivery).
enum class ReadContent : int16_t { Files = 0, Folders = 1, FilesAndFolders = 2 };

struct CBApiDirEvents {
  std::function<void(std::string fnam, int16_t typ, std::string usr)> EnumFilenames;
  std::function<void()> ReadDone;
  std::function<void(std::string nam)> StatusChanged;
  std::function<void()> SearchCanceled;
  std::function<void(std::string errtx, int32_t ign)> ErrorOverflow;
};

struct TwipsSize {
  int width;
  int height;
};

class CBApiDir {
 public:
  CBApiDir();
  CBApiDir(const CBApiDir&) = delete;
  CBApiDir& operator=(const CBApiDir&) = delete;

  CBApiDirEvents& Events() { return m_events; }
  // The consumer of the entries that EnumFilenames raises (none: the events only).
  void SetEntrySink(EntrySink* sink) { m_sink = sink; }
  // Times, sizes and folders to skip for the reads to come (none: every entry the patterns and
  // attributes let through). Not a stored property.
  void SetEntryFilter(EntryFilter filter) { m_filter = std::move(filter); }
  const EntryFilter& Filter() const { return m_filter; }
  // The container's property-changed notification, called by every setter with the property's key.
  void SetPropertyChangedHandler(std::function<void(const std::string& name)> handler) {
    m_propertyChanged = std::move(handler);
  }

  // Properties.
  int32_t CTLUseLng() const { return m_CTLUseLng; }
  void SetCTLUseLng(int32_t value);
  const std::string& Path2() const { return m_Path2; }
  void SetPath2(const std::string& value);
  const std::string& FileListName() const { return m_FileListName; }
  void SetFileListName(const std::string& value);
  bool IsFileList() const { return m_IsFileList; }
  void SetIsFileList(bool value);
  bool AttrReadOnly() const { return m_AttrReadOnly; }
  void SetAttrReadOnly(bool value);
  bool AttrHidden() const { return m_AttrHidden; }
  void SetAttrHidden(bool value);
  bool AttrSystem() const { return m_AttrSystem; }
  void SetAttrSystem(bool value);
  bool AttrArchiv() const { return m_AttrArchiv; }
  void SetAttrArchiv(bool value);
  const std::string& BufferFiles() const { return m_BufferFiles; }
  const std::string& BufferDirectories() const { return m_BufferDirectories; }
  int16_t ContentType() const { return m_ContentType; }
  void SetContentType(int32_t value);  // outside the 16-bit range: unchanged
  void SetContentType(ReadContent content) { SetContentType(static_cast<int32_t>(content)); }
  bool ShowStatus() const { return m_ShowStatus; }
  void SetShowStatus(bool value);
  bool StatusDirsOnly() const { return m_StatusDirsOnly; }
  void SetStatusDirsOnly(bool value);
  int32_t CancelRefreshCount() const { return m_CancelRefreshCount; }
  void SetCancelRefreshCount(int32_t value);
  bool Cancel() const { return m_Cancel; }
  void SetCancel(bool value);
  int32_t LastReadTime() const { return m_LastReadTime; }
  // The folder at which the last read had to stop because the system ran out of descriptors or
  // memory (what it delivered before is all it found); empty when the read was not cut short.
  const std::string& ReadCutAt() const { return m_readCutAt; }
  int16_t ReadType() const { return m_ReadType; }
  void SetReadType(int32_t value);  // outside the 16-bit range: unchanged
  void SetReadType(Delivery delivery) { SetReadType(static_cast<int32_t>(delivery)); }
  bool IncludeSubDirs() const { return m_IncludeSubDirs; }
  void SetIncludeSubDirs(bool value);
  const std::string& pattern() const { return m_pattern; }
  void SetPattern(const std::string& value);
  const std::string& Path() const { return m_Path; }
  void SetPath(const std::string& value);
  const std::string& TagEnumData() const { return m_TagEnumData; }
  void SetTagEnumData(const std::string& value);
  int32_t FileCount() const;
  int32_t DirectoryCount() const;
  std::string CTLClassName() const { return "CBApiDir"; }
  int32_t CTLGetLngPropertyType() const { return 0; }

  // Indexed queries; out of range they give the empty text, 0, or -1 (dates and sizes while
  // IsFileList is False).
  std::string file(int32_t idx) const;
  std::string Directory(int32_t idx) const;
  double FileDat(int32_t idx) const;
  int32_t FileSiz(int32_t idx) const;

  // Methods.
  void ReadContens();
  void Clear();
  void StoreThisPath(const std::string& pat);
  void StoreThisFile(const std::string& pat);
  void EnumStoredFiles(const std::string& usr);
  void EnumStoredDirectories(const std::string& usr);
  int32_t IsInDir(const std::string& fn) const;
  void ReadFileArrayFromFile();
  void SaveFileArrayToFile(const std::string& flst);
  void AboutBox() const;
  // The allowed attribute bits of the four attribute filters.
  uint32_t AttributeMask() const;

  // Stored design-time properties: the sixteen keys with their defaults.
  void ReadProperties(const platform::PropertyStore& store);
  void WriteProperties(platform::PropertyStore& store) const;

  // The control always has the size of its picture.
  static constexpr TwipsSize PictureSize() { return {480, 480}; }
  // The size the control takes when its host resizes it to requested: the picture's, any other
  // size is undone at once.
  static constexpr TwipsSize Resized(TwipsSize /*requested*/) { return PictureSize(); }

  // The hidden parts, for hosts and tests: the tag of the status relay, and the capacity of the
  // hidden sorted lists (a list box that is full refuses items).
  const std::string& StatusTag() const { return m_stat.Tag(); }
  void SetListCapacity(size_t capacity);
  // The stop request and counters this reader's walks share with it.
  const WalkState& Walk() const { return m_walk; }

 private:
  void Notify(const char* name);
  void EnumStored(const platform::SortedStringList* list, const std::vector<std::string>* array,
                  int16_t typ, const std::string& usr);
  void OverflowCheck();
  // How ReadType delivers: 0 events, 1 lists, 2 buffers, 3 arrays; none for other values.
  std::optional<Delivery> DeliveryOfReadType() const;
  // An entry for EnumFilenames: raised when its path differs from its relay's last text.
  bool Raise(FoundEntry&& entry);

  // The walk's "E" target: the relays txtF and txtD.
  class Relays : public EntrySink {
   public:
    explicit Relays(CBApiDir& reader) : m_reader(reader) {}
    bool Take(FoundEntry&& entry) override { return m_reader.Raise(std::move(entry)); }

   private:
    CBApiDir& m_reader;
  };

  CBApiDirEvents m_events;
  EntrySink* m_sink = nullptr;
  Relays m_relays{*this};
  std::function<void(const std::string&)> m_propertyChanged;

  // Hidden parts.
  platform::TextRelay m_txtF, m_txtD, m_stat;
  platform::SortedStringList m_lstF, m_lstD;

  std::vector<std::string> m_FileArray{1};
  std::vector<std::string> m_DirectoryArray{1};
  std::vector<double> m_DateArray{0.0};
  std::vector<int32_t> m_SizeArray{0};
  uint32_t m_mask = 0;
  EntryFilter m_filter;
  WalkState m_walk;

  int32_t m_CTLUseLng = 0;
  std::string m_Path2;
  std::string m_FileListName;
  bool m_IsFileList = false;
  bool m_AttrReadOnly = true, m_AttrHidden = true, m_AttrSystem = true, m_AttrArchiv = true;
  std::string m_BufferFiles, m_BufferDirectories;
  int16_t m_ContentType = 2;
  bool m_ShowStatus = false;
  bool m_StatusDirsOnly = true;
  int32_t m_CancelRefreshCount = 50;
  bool m_Cancel = false;
  int32_t m_LastReadTime = 0;
  std::string m_readCutAt;
  int16_t m_ReadType = 3;
  bool m_IncludeSubDirs = false;
  std::string m_pattern = "*.*";
  std::string m_Path;
  std::string m_TagEnumData;
  int32_t m_FileCount = 0;
  int32_t m_DirectoryCount = 0;
};

}  // namespace dirreader
