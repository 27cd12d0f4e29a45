#pragma once
// Stored preferences: string-keyed ints, floats and strings that survive
// restarts. Every change is written to disk at once, atomically, as JSON that
// keeps each value's type.
#include <string>

namespace engine {

class Prefs {
 public:
  // A value of another type or out of range gives `fallback`; the first such
  // read of a key logs what was refused and keeps a copy of the file aside,
  // so the write that follows cannot lose the player's value.

  /// The stored int, or `fallback` when the key is absent or holds no int.
  static int GetInt(const std::string& key, int fallback = 0);
  /// The stored int when it lies from `min` to `max`, else `fallback`.
  static int GetInt(const std::string& key, int fallback, int min, int max);
  /// The stored number as a float, or `fallback` when absent or no float.
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  /// The stored string, or `fallback` when the key is absent or holds another type.
  static std::string GetString(const std::string& key, const std::string& fallback = "");

  /// Stores the int and writes the file.
  static void SetInt(const std::string& key, int value);
  /// Stores the float and writes the file. Non-finite values are refused with
  /// a warning (they have no JSON form).
  static void SetFloat(const std::string& key, float value);
  /// Stores the string and writes the file.
  static void SetString(const std::string& key, const std::string& value);

  /// True when the key holds a value of any type.
  static bool HasKey(const std::string& key);
  /// Removes the key and writes the file.
  static void DeleteKey(const std::string& key);
  /// Removes every key and writes the file.
  static void DeleteAll();

  /// Uses this file from now on and reads it. A missing file is empty; an
  /// unreadable or corrupt one is moved aside to `<path>.corrupt.N` and
  /// logged; keys that hold neither a number nor a string are dropped the
  /// same way, with the file as it was kept aside.
  static void Load(const std::string& path);
  /// Forgets the values in memory; the next use loads ConfigDir()/prefs.json.
  static void Reset();
  /// The file in use (loading the default one if none is yet).
  static std::string FilePath();

  /// Groups changes into one write: while a batch is open, Set and Delete
  /// change the values in memory only, and Commit writes them all at once, so
  /// a crash keeps either every change of the batch or none. Batches nest;
  /// the outermost one writes.
  class Batch {
   public:
    Batch();
    ~Batch();  // commits if Commit was not called
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    /// Writes the batch's changes; false when the file could not be written.
    bool Commit();

   private:
    bool open_ = true;
  };
};

}  // namespace engine
