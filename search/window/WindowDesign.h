#pragma once
// The stored design of the window F_SONDRL: one "control.Property=value" line per design value,
// shipped as a resource and read through the property store. ControlDesign is the view of one
// control's keys, so each control reads its own properties ("Caption", "Left", ...) by name.
#include <string>

#include "platform/core/PropertyStore.h"

namespace window {

// Resource path of the design that the program ships.
inline constexpr const char* kDesignResource = ":/window/F_SONDRL.design";

// Reads the design text from a file or resource path; an unreadable path gives an empty store,
// so every control keeps its defaults.
platform::MemoryPropertyStore LoadWindowDesign(const char* path = kDesignResource);

// The keys "<control>.<key>" of a store, seen as "<key>".
class ControlDesign : public platform::PropertyStore {
 public:
  ControlDesign(platform::PropertyStore& all, std::string control)
      : m_all(all), m_prefix(std::move(control) + ".") {}

  bool Has(const std::string& key) const override { return m_all.Has(m_prefix + key); }
  std::string Get(const std::string& key) const override { return m_all.Get(m_prefix + key); }
  void Put(const std::string& key, const std::string& value) override {
    m_all.Put(m_prefix + key, value);
  }
  void Remove(const std::string& key) override { m_all.Remove(m_prefix + key); }

 private:
  platform::PropertyStore& m_all;
  std::string m_prefix;
};

}  // namespace window
