#pragma once
// The container's property store: controls read their saved properties with a default and write
// them with a default; a value equal to its default is not stored (and an absent key reads as the
// default). Values are kept as text; booleans as "True"/"False".
#include <map>
#include <string>

namespace platform {

class PropertyStore {
 public:
  virtual ~PropertyStore() = default;

  virtual bool Has(const std::string& key) const = 0;
  virtual std::string Get(const std::string& key) const = 0;  // raw text, empty when absent
  virtual void Put(const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& key) = 0;

  std::string ReadText(const std::string& key, const std::string& def) const;
  long long ReadInt(const std::string& key, long long def) const;
  double ReadDouble(const std::string& key, double def) const;
  bool ReadBool(const std::string& key, bool def) const;

  void WriteText(const std::string& key, const std::string& value, const std::string& def);
  void WriteInt(const std::string& key, long long value, long long def);
  void WriteDouble(const std::string& key, double value, double def);
  void WriteBool(const std::string& key, bool value, bool def);
};

// A property store in memory, which can be read from and written to a text of "key=value" lines
// (the form in which the program ships the stored design of its window). Line breaks, "=" and "\"
// inside keys and values are escaped, so a value can never add a key.
class MemoryPropertyStore : public PropertyStore {
 public:
  bool Has(const std::string& key) const override { return m_values.count(key) != 0; }
  std::string Get(const std::string& key) const override;
  void Put(const std::string& key, const std::string& value) override { m_values[key] = value; }
  void Remove(const std::string& key) override { m_values.erase(key); }

  const std::map<std::string, std::string>& Values() const { return m_values; }
  std::string Serialize() const;
  // Lines that are empty, start with "#" or ";", or hold no "=" are skipped.
  static MemoryPropertyStore Parse(const std::string& text);

 private:
  std::map<std::string, std::string> m_values;
};

}  // namespace platform
