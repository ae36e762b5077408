#pragma once
// A host menu's control array as LastFileMenu sees it: elements by index, each with a caption, a
// tag and a visibility. Asking for an index without an element does nothing and reads as empty
// and invisible.
#include <cstdint>
#include <string>

class MenuArray {
 public:
  virtual ~MenuArray() = default;

  // Adds the element with this index; false when it exists already or cannot be made.
  virtual bool Load(int32_t index) = 0;
  virtual bool Exists(int32_t index) const = 0;

  virtual std::string Caption(int32_t index) const = 0;
  virtual void SetCaption(int32_t index, const std::string& caption) = 0;
  virtual std::string Tag(int32_t index) const = 0;
  virtual void SetTag(int32_t index, const std::string& tag) = 0;
  virtual bool Visible(int32_t index) const = 0;
  virtual void SetVisible(int32_t index, bool visible) = 0;
};
