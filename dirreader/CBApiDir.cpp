/*
 * Implements a directory reader whose properties decide what a read collects and how it hands it
 * over. ReadContens drops the previous results, builds WalkTargets from ReadType (events, lists,
 * buffers or arrays) and ContentType (files, folders or both), and walks the items of the
 * semicolon-separated pattern through ReadPattern. Each setter stores a value and reports the
 * property's name through Notify, while ReadProperties and WriteProperties carry the same
 * properties with matching defaults. The walk state's Running flag refuses nested reads, and its
 * StopFlag, set by SetCancel, ends a walk that is under way. After a read, the stored lists and
 * arrays can be enumerated again, searched by name, or saved to and loaded from a file list.
 */
#include "dirreader/CBApiDir.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dirreader/FileListFile.h"
#include "dirreader/ListProcs.h"
#include "dirreader/SortedArray.h"
#include "dirreader/Walker.h"
#include "platform/core/Hooks.h"
#include "platform/core/NameCase.h"
#include "support/LeadingNumber.h"
#include "support/Paths.h"
#include "support/SplitText.h"

namespace dirreader {
namespace {

// Range checks for values bound for 16- and 32-bit properties; a value outside the range leaves
// the property as it was.
bool InInt16(long long v) { return v >= INT16_MIN && v <= INT16_MAX; }
bool InInt32(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

// An empty pattern, or one with an item that is exactly *.*, becomes plain *.*. For example
// "*.txt;*.*" gives "*.*", while "*.txt;a*.*" stays as it is because ";a*.*;" does not hold
// ";*.*;".
std::string NormalisePattern(const std::string& value) {
  if (value.empty()) return "*.*";
  if ((";" + value + ";").find(";*.*;") != std::string::npos) return "*.*";
  return value;
}

// The general number format of a measure: no needless decimals, the locale's decimal point.
std::string GeneralNumber(double v) {
  // %.15g keeps up to 15 significant digits and drops trailing zeros, so 15.0 prints as 15.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Keeps the walk marked as running for the scope of one read, also when a handler throws.
class RunningWalk {
 public:
  explicit RunningWalk(WalkState& walk) : m_walk(walk) { m_walk.Running = true; }
  ~RunningWalk() { End(); }
  // Called early by ReadContens so that ReadDone is raised with the walk no longer marked running;
  // the destructor's second call only clears the flag again.
  void End() { m_walk.Running = false; }

 private:
  WalkState& m_walk;
};

// Puts back the mouse pointer that showed when the read began, exactly once: through an early
// Restore or at scope exit, also when the read throws.
class PointerRestore {
 public:
  explicit PointerRestore(int pointer) : m_pointer(pointer) {}
  ~PointerRestore() { Restore(); }
  void Restore() {
    if (m_pending) platform::SetMousePointer(m_pointer);
    m_pending = false;
  }

 private:
  int m_pointer;
  bool m_pending = true;
};

}  // namespace

// Status texts reach StatusChanged only while ShowStatus is on and no stop has been asked. The tag
// starts from the initial StatusDirsOnly value by the same rule SetStatusDirsOnly applies.
CBApiDir::CBApiDir() {
  m_stat.OnChange([this] {
    if (!m_ShowStatus || m_Cancel) return;
    if (m_events.StatusChanged) m_events.StatusChanged(m_stat.Text());
  });
  m_stat.SetTag(m_StatusDirsOnly ? "11" : "");
}

// Hands one found entry to EnumFilenames and then to the sink, and returns false once a stop is
// asked so that the walk can end.
bool CBApiDir::Raise(FoundEntry&& entry) {
  // The relays raise the events only for a changed, non-empty text and while no stop is asked.
  platform::TextRelay& relay = entry.IsFolder() ? m_txtD : m_txtF;
  if (!relay.SetText(entry.path) || entry.path.empty() || m_Cancel) return !m_Cancel;
  if (m_events.EnumFilenames) m_events.EnumFilenames(entry.path, entry.Typ(), std::string());
  if (!m_sink || m_Cancel) return !m_Cancel;
  // A sink that refuses an entry stops the whole read; if a stop already came, SetCancel is not
  // called again, so SearchCanceled is not raised a second time from here.
  if (!m_sink->Take(std::move(entry)) && !m_Cancel) SetCancel(true);
  return !m_Cancel;
}

void CBApiDir::Notify(const char* name) {
  if (m_propertyChanged) m_propertyChanged(name);
}

// Each setter stores its value and then reports the property's name through Notify, even when a
// range check left the value unchanged.
void CBApiDir::SetCTLUseLng(int32_t value) {
  m_CTLUseLng = value;
  Notify("CTLUseLng");
}
// Both paths are stored as AddBackslash returns them.
void CBApiDir::SetPath2(const std::string& value) {
  m_Path2 = AddBackslash(value);
  Notify("Path2");
}
// Naming a file list also switches the reader into file-list mode, which FileDat and FileSiz need
// before they return values.
void CBApiDir::SetFileListName(const std::string& value) {
  m_FileListName = value;
  m_IsFileList = true;
  Notify("FileListName");
}
void CBApiDir::SetIsFileList(bool value) {
  m_IsFileList = value;
  Notify("IsFileList");
}
void CBApiDir::SetAttrReadOnly(bool value) {
  m_AttrReadOnly = value;
  Notify("AttrReadOnly");
}
void CBApiDir::SetAttrHidden(bool value) {
  m_AttrHidden = value;
  Notify("AttrHidden");
}
void CBApiDir::SetAttrSystem(bool value) {
  m_AttrSystem = value;
  Notify("AttrSystem");
}
void CBApiDir::SetAttrArchiv(bool value) {
  m_AttrArchiv = value;
  Notify("AttrArchiv");
}
// Values outside the 16-bit range are dropped. A value that fits but lies outside 0..2 is stored
// anyway and makes ReadContens collect nothing.
void CBApiDir::SetContentType(int32_t value) {
  if (InInt16(value)) m_ContentType = static_cast<int16_t>(value);
  Notify("ContentType");
}
void CBApiDir::SetShowStatus(bool value) {
  m_ShowStatus = value;
  Notify("ShowStatus");
}
void CBApiDir::SetStatusDirsOnly(bool value) {
  m_StatusDirsOnly = value;
  // ReadContens reads this tag back through LeadingNumber to decide whether the status shows
  // folders only.
  m_stat.SetTag(value ? "11" : "");
  Notify("StatusDirsOnly");
}
void CBApiDir::SetCancelRefreshCount(int32_t value) {
  m_CancelRefreshCount = value;
  Notify("CancelRefreshCount");
}
// A stop sets the walk's StopFlag so that a running walk ends, and it raises SearchCanceled.
// Clearing Cancel leaves StopFlag alone; ReadContens and Clear reset it themselves.
void CBApiDir::SetCancel(bool value) {
  m_Cancel = value;
  if (value) {
    m_walk.StopFlag = true;
    if (m_events.SearchCanceled) m_events.SearchCanceled();
  }
  Notify("Cancel");
}
// Only 0 to 3 select a delivery in DeliveryOfReadType; any other value that fits is stored, and
// then reads, counts and lookups yield nothing.
void CBApiDir::SetReadType(int32_t value) {
  if (InInt16(value)) m_ReadType = static_cast<int16_t>(value);
  Notify("ReadType");
}
void CBApiDir::SetIncludeSubDirs(bool value) {
  m_IncludeSubDirs = value;
  Notify("IncludeSubDirs");
}
void CBApiDir::SetPattern(const std::string& value) {
  m_pattern = NormalisePattern(value);
  Notify("Pattern");
}
void CBApiDir::SetPath(const std::string& value) {
  m_Path = AddBackslash(value);
  Notify("Path");
}
void CBApiDir::SetTagEnumData(const std::string& value) {
  m_TagEnumData = value;
  Notify("TagEnumData");
}

void CBApiDir::SetListCapacity(size_t capacity) {
  m_lstF.SetCapacity(capacity);
  m_lstD.SetCapacity(capacity);
}

uint32_t CBApiDir::AttributeMask() const {
  return dirreader::AttributeMask(m_AttrReadOnly, m_AttrHidden, m_AttrSystem, m_AttrArchiv);
}

std::optional<Delivery> CBApiDir::DeliveryOfReadType() const {
  switch (m_ReadType) {
    case 0: return Delivery::Events;
    case 1: return Delivery::Lists;
    case 2: return Delivery::Buffers;
    case 3: return Delivery::Arrays;
    default: return std::nullopt;
  }
}

// With list delivery the count is what the list holds now. Otherwise it is the count saved at the
// end of the last read, or the file list's count after ReadFileArrayFromFile.
int32_t CBApiDir::FileCount() const {
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (!d) return 0;
  return *d == Delivery::Lists ? ListItemCount(m_lstF) : m_FileCount;
}

int32_t CBApiDir::DirectoryCount() const {
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (!d) return 0;
  return *d == Delivery::Lists ? ListItemCount(m_lstD) : m_DirectoryCount;
}

namespace {
// Arrays keep an empty slot 0, so valid indices run from 1 to size-1, and any other index gives an
// empty text; for an array of size 3, only indices 1 and 2 are valid.
std::string Slot(const std::vector<std::string>& array, int32_t idx) {
  if (idx < 1 || static_cast<size_t>(idx) >= array.size()) return {};
  return array[static_cast<size_t>(idx)];
}
}  // namespace

// Only list and array deliveries keep names to return; events and buffers give an empty text.
std::string CBApiDir::file(int32_t idx) const {
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (d == Delivery::Lists) return ListItemText(m_lstF, idx);
  if (d == Delivery::Arrays) return Slot(m_FileArray, idx);
  return {};
}

std::string CBApiDir::Directory(int32_t idx) const {
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (d == Delivery::Lists) return ListItemText(m_lstD, idx);
  if (d == Delivery::Arrays) return Slot(m_DirectoryArray, idx);
  return {};
}

// Returns -1 when no file list is loaded and 0 for an index outside the array; unlike Slot, index
// 0 is accepted here.
double CBApiDir::FileDat(int32_t idx) const {
  if (!m_IsFileList) return -1;
  if (idx < 0 || static_cast<size_t>(idx) >= m_DateArray.size()) return 0;
  return m_DateArray[static_cast<size_t>(idx)];
}

int32_t CBApiDir::FileSiz(int32_t idx) const {
  if (!m_IsFileList) return -1;
  if (idx < 0 || static_cast<size_t>(idx) >= m_SizeArray.size()) return 0;
  return m_SizeArray[static_cast<size_t>(idx)];
}

void CBApiDir::ReadContens() {
  // A read of this reader started from inside its running one (from a handler or a yield) would
  // corrupt its counters, lists and stop request, so it is refused. Another reader has a walk
  // state of its own and reads undisturbed.
  if (m_walk.Running) return;
  RunningWalk running(m_walk);
  WalkState& w = m_walk;

  uint32_t start = platform::TickCount();
  PointerRestore pointer(platform::MousePointer());
  platform::SetMousePointer(platform::kPointerHourglass);

  // Every result of the previous read is dropped first, so a read that selects nothing still
  // leaves empty results; the arrays keep their empty slot 0.
  m_lstD.Clear();
  m_lstF.Clear();
  m_txtD.SetText(std::string());
  m_txtF.SetText(std::string());
  m_FileArray.assign(1, std::string());
  m_DirectoryArray.assign(1, std::string());
  m_FileCount = 0;
  m_DirectoryCount = 0;
  m_BufferFiles.clear();
  m_BufferDirectories.clear();
  // A stop asked before this read is forgotten, both in the property and in the walk.
  m_Cancel = false;
  w.StopFlag = false;
  w.FileCounter = 0;
  w.FolderCounter = 0;
  w.CutAt.clear();
  m_readCutAt.clear();
  // The attribute mask is fixed for the whole read from the four Attr properties.
  m_mask = AttributeMask();

  const std::optional<Delivery> delivery = DeliveryOfReadType();
  // ContentType 0 reads files only, 1 folders only and 2 both. Any other value, or an unknown
  // ReadType, reads nothing but still sets LastReadTime and can raise ReadDone.
  if (delivery && m_ContentType >= 0 && m_ContentType <= 2) {
    bool files = m_ContentType != 1, folders = m_ContentType != 0;
    WalkTargets targets;
    targets.status = m_ShowStatus ? &m_stat : nullptr;
    // Read once per read rather than for every status text.
    targets.statusFoldersOnly = LeadingNumber(m_stat.Tag()) == 11;
    switch (*delivery) {
      case Delivery::Events:
        if (files) targets.files.sink = &m_relays;
        if (folders) targets.folders.sink = &m_relays;
        break;
      case Delivery::Lists:
        if (files) targets.files.list = &m_lstF;
        if (folders) targets.folders.list = &m_lstD;
        break;
      case Delivery::Buffers:
        // An absent buffer still counts its entries (the walk gets none and discards nothing).
        if (files) targets.files.buffer = &m_BufferFiles;
        if (folders) targets.folders.buffer = &m_BufferDirectories;
        break;
      case Delivery::Arrays:
        targets.files.array = &m_FileArray;
        targets.folders.array = &m_DirectoryArray;
        break;
    }
    // The letter is picked by the delivery's numeric value and handed to ReadPattern with every
    // pattern item.
    static constexpr char kLetters[] = {'E', 'L', 'B', 'A'};
    const char kind = kLetters[static_cast<size_t>(*delivery)];
    // Items are taken from index 1 on, and the loop stops at the first pattern after which the
    // walk has recorded a CutAt.
    std::vector<std::string> items = SplitText(m_pattern, ";", 0, true, false);
    for (size_t i = 1; i < items.size() && w.CutAt.empty(); ++i)
      ReadPattern(m_Path, items[i], m_IncludeSubDirs, targets, kind, m_mask, w, m_filter);
    // The cut point is copied out because the next read clears the walk's own copy.
    m_readCutAt = w.CutAt;
    if (*delivery == Delivery::Lists) OverflowCheck();
  }

  uint32_t end = platform::TickCount();
  // Unsigned subtraction keeps the elapsed ticks right even when the tick counter wraps between
  // start and end.
  m_LastReadTime = static_cast<int32_t>(end - start);
  // The pointer comes back and the counts are saved before ReadDone, so a handler sees the final
  // counts and can set a pointer of its own.
  pointer.Restore();
  m_FileCount = w.FileCounter;
  m_DirectoryCount = w.FolderCounter;
  // Running is cleared before ReadDone so that a handler may start the next read; a cancelled read
  // raises no ReadDone.
  running.End();
  if (!m_Cancel && m_events.ReadDone) m_events.ReadDone();
}

// Raises ErrorOverflow, for each kind that ContentType asked for, with the number of entries the
// walk counted but the list did not keep; for example, 120 files counted and 100 listed gives 20.
void CBApiDir::OverflowCheck() {
  const WalkState& w = m_walk;
  if (m_ContentType == 0 || m_ContentType == 2) {
    int32_t diff = w.FileCounter - ListItemCount(m_lstF);
    if (diff != 0 && m_events.ErrorOverflow)
      m_events.ErrorOverflow("Nicht alle Dateien wurden gelesen !", diff);
  }
  if (m_ContentType == 1 || m_ContentType == 2) {
    int32_t diff = w.FolderCounter - ListItemCount(m_lstD);
    if (diff != 0 && m_events.ErrorOverflow)
      m_events.ErrorOverflow("Nicht alle Verzeichnisse wurden gelesen !", diff);
  }
}

// Resets the results, the path, the pattern and the stop, but leaves the date and size arrays, the
// file-list settings and all other properties as they are.
void CBApiDir::Clear() {
  m_BufferFiles.clear();
  m_BufferDirectories.clear();
  m_FileArray.assign(1, std::string());
  m_DirectoryArray.assign(1, std::string());
  m_Path.clear();
  m_pattern = "*.*";
  m_Cancel = false;
  m_walk.StopFlag = false;
  m_lstD.Clear();
  m_lstF.Clear();
  m_FileCount = 0;
  m_DirectoryCount = 0;
  m_txtD.SetText(std::string());
  m_txtF.SetText(std::string());
}

// These add to the folder or file list directly, whatever ReadType is in force.
void CBApiDir::StoreThisPath(const std::string& pat) { ListAddItem(m_lstD, pat); }
void CBApiDir::StoreThisFile(const std::string& pat) { ListAddItem(m_lstF, pat); }

void CBApiDir::EnumStored(const platform::SortedStringList* list,
                          const std::vector<std::string>* array, int16_t typ,
                          const std::string& usr) {
  // Before every CancelRefreshCount-th item (taken as an absolute value), pending events are given
  // a turn so that a handler can set Cancel; a count of 0 yields before every item. With 50, list
  // items 0, 50, 100 and so on yield, and array slots 50, 100 and so on.
  long long every = std::llabs(static_cast<long long>(m_CancelRefreshCount));
  auto step = [&](long long i, const std::string& item) {
    if (every == 0 || i % every == 0) platform::YieldToEvents();
    if (m_Cancel) return false;
    if (m_events.EnumFilenames) m_events.EnumFilenames(item, typ, usr);
    if (m_sink && !m_Cancel && !m_sink->Take(FoundEntry::FromTyp(item, typ)) && !m_Cancel)
      SetCancel(true);
    return true;
  };
  if (list) {
    // The end is fixed before the loop; a handler that changes the list gets empty texts.
    long long count = ListItemCount(*list);
    for (long long i = 0; i < count; ++i)
      if (!step(i, ListItemText(*list, static_cast<int32_t>(i)))) return;
  } else if (array) {
    // Slot 0 is skipped; an array of size 1 gives n = 0 and no items.
    long long n = static_cast<long long>(array->size()) - 1;
    for (long long i = 1; i <= n; ++i)
      if (!step(i, Slot(*array, static_cast<int32_t>(i)))) return;
  }
}

void CBApiDir::EnumStoredFiles(const std::string& usr) {
  // Files put there by StoreThisFile are reported in ReadType 0 as well, as folders are.
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (d == Delivery::Events || d == Delivery::Lists) EnumStored(&m_lstF, nullptr, 0, usr);
  else if (d == Delivery::Arrays) EnumStored(nullptr, &m_FileArray, 0, usr);
}

void CBApiDir::EnumStoredDirectories(const std::string& usr) {
  const std::optional<Delivery> d = DeliveryOfReadType();
  if (d == Delivery::Events || d == Delivery::Lists) EnumStored(&m_lstD, nullptr, 1, usr);
  else if (d == Delivery::Arrays) EnumStored(nullptr, &m_DirectoryArray, 1, usr);
}

// Searches slots 1..n of the file array by the name's folded key; an array holding no names gives
// 0 without a search.
int32_t CBApiDir::IsInDir(const std::string& fn) const {
  int32_t n = static_cast<int32_t>(m_FileArray.size()) - 1;
  if (n < 1) return 0;
  return FindInSortedArray(namecase::FoldKey(fn), m_FileArray, 1, n);
}

void CBApiDir::ReadFileArrayFromFile() {
  FileListContents list;
  FileListCheck check = ReadFileList(m_FileListName, &list);
  // A damaged list (its magic right, its contents not to be trusted) changes nothing; a missing
  // file or one that is no list leaves the reader cleared.
  if (check == FileListCheck::Malformed) return;
  Clear();
  if (check != FileListCheck::Ok) return;
  // The count leaves out slot 0 of the loaded paths.
  m_FileCount = static_cast<int32_t>(list.paths.size() - 1);
  m_FileArray.swap(list.paths);
  m_DateArray.swap(list.dates);
  m_SizeArray.swap(list.sizes);
  // Clear emptied the path just before, and the list's base folder takes its place.
  m_Path.swap(list.baseFolder);
}

void CBApiDir::SaveFileArrayToFile(const std::string& flst) {
  SaveFileList(flst, m_FileArray, m_Path, m_FileCount);
}

void CBApiDir::AboutBox() const {
  std::string text = CTLClassName() + " - API-Funktionen zum Einlesen von Dateien !\n\n" +
                     GeneralNumber(platform::TwipsPerPixelX()) + " Twips per Pixel X\n" +
                     GeneralNumber(platform::TwipsPerPixelY()) + " Twips per Pixel Y";
  platform::ShowMessage(CTLClassName(), text);
}

// Path, path 2, pattern and subfolder flag go through their setters, which adjust the value and
// notify; the other properties are stored directly, without Notify.
void CBApiDir::ReadProperties(const platform::PropertyStore& store) {
  SetPath(store.ReadText("Path", ""));
  SetPath2(store.ReadText("Path2", ""));
  SetPattern(store.ReadText("Pattern", "*.*"));
  SetIncludeSubDirs(store.ReadBool("IncludeSubDirs", false));
  // A stored value that does not fit its property leaves the default standing.
  long long v = store.ReadInt("ReadType", 3);
  if (InInt16(v)) m_ReadType = static_cast<int16_t>(v);
  v = store.ReadInt("CancelRefreshCount", 50);
  if (InInt32(v)) m_CancelRefreshCount = static_cast<int32_t>(v);
  m_ShowStatus = store.ReadBool("ShowStatus", false);
  v = store.ReadInt("ContentType", 2);
  if (InInt16(v)) m_ContentType = static_cast<int16_t>(v);
  m_StatusDirsOnly = store.ReadBool("StatusDirsOnly", true);
  m_AttrReadOnly = store.ReadBool("AttrReadOnly", true);
  m_AttrHidden = store.ReadBool("AttrHidden", true);
  m_AttrSystem = store.ReadBool("AttrSystem", true);
  m_AttrArchiv = store.ReadBool("AttrArchiv", true);
  m_IsFileList = store.ReadBool("IsFileList", false);
  m_FileListName = store.ReadText("FileListName", "");
  v = store.ReadInt("CTLUseLng", 0);
  if (InInt32(v)) m_CTLUseLng = static_cast<int32_t>(v);
  // Passed through the setter so that the status tag follows the loaded value.
  SetStatusDirsOnly(m_StatusDirsOnly);
}

// Each write passes the same default that ReadProperties uses for that name.
void CBApiDir::WriteProperties(platform::PropertyStore& store) const {
  store.WriteText("Path", m_Path, "");
  store.WriteText("Path2", m_Path2, "");
  store.WriteText("Pattern", m_pattern, "*.*");
  store.WriteBool("IncludeSubDirs", m_IncludeSubDirs, false);
  store.WriteInt("ReadType", m_ReadType, 3);
  store.WriteInt("CancelRefreshCount", m_CancelRefreshCount, 50);
  store.WriteBool("ShowStatus", m_ShowStatus, false);
  store.WriteInt("ContentType", m_ContentType, 2);
  store.WriteBool("StatusDirsOnly", m_StatusDirsOnly, true);
  store.WriteBool("AttrReadOnly", m_AttrReadOnly, true);
  store.WriteBool("AttrHidden", m_AttrHidden, true);
  store.WriteBool("AttrSystem", m_AttrSystem, true);
  store.WriteBool("AttrArchiv", m_AttrArchiv, true);
  store.WriteBool("IsFileList", m_IsFileList, false);
  store.WriteText("FileListName", m_FileListName, "");
  store.WriteInt("CTLUseLng", m_CTLUseLng, 0);
}

}  // namespace dirreader
