#pragma once
// The .NET binary serialisation stream format ([MS-NRBF]) for small records:
// one class whose members are single-dimension arrays of a primitive type.
// The writer emits exactly the records such a class needs; the reader accepts
// any conforming stream that holds the class, finds it by class and member
// names, skips every other object it meets, and refuses hostile input with a
// message instead of trusting any length or count in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf {

/// The format's primitive type codes.
enum class Primitive : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  Null = 17, String = 18,
};

/// A member holding an array of Boolean or Int32 (booleans as 0 and 1).
struct ArrayMember {
  std::string name;
  Primitive type = Primitive::Int32;
  std::vector<std::int32_t> values;
};

/// A class record with array members, in declaration order.
struct ClassRecord {
  std::string name;
  std::vector<ArrayMember> members;

  /// The member called `member`, or null.
  const ArrayMember* Find(std::string_view member) const;
};

/// What a reader looks for: the class name and each member with its element type.
struct Wanted {
  std::string_view className;
  std::vector<std::pair<std::string_view, Primitive>> members;
};

/// The record found, its members in the order asked for, or why there is none.
struct ReadResult {
  std::optional<ClassRecord> record;
  std::string error;
};

/// The whole stream for one record: header, library, class, arrays, end.
std::string Write(std::string_view libraryName, const ClassRecord& record);

/// Reads the record `wanted` names from a stream. Never trusts the input:
/// a stream that cannot be read whole, or lacks the class or a member, gives
/// no record and an error that says what was wrong and at which byte.
ReadResult Read(std::string_view bytes, const Wanted& wanted);

}  // namespace engine::nrbf
