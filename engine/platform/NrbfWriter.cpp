// The writing half of the stream codec: exactly the records a class of
// primitive arrays needs, laid out as .NET's own formatter lays them out
// (the class is object 1, its library 2, the arrays 3 and up).
#include <cstdint>
#include <string>

#include "engine/platform/Nrbf.h"
#include "engine/platform/NrbfRecords.h"

namespace engine::nrbf {
namespace {

// Builds the stream in memory, in the byte forms that Cursor reads back.
class Out {
 public:
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first: 300 goes out as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
  }
  // A length-prefixed string: the byte count in 7-bit groups, then UTF-8.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The high bit marks that another group follows: length 300 becomes AC 02. The loop runs at
    // least once, so an empty string still gets its zero length byte.
    do {
      std::uint8_t group = length & 0x7F;
      length >>= 7;
      Byte(length ? (group | 0x80) : group);
    } while (length);
    bytes_.append(text);
  }
  // Moves the buffer out, so it is to be called last.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;

void Header(Out& out) {
  out.Record(RecordType::SerializedStreamHeader);
  out.Int32(kRootId);
  out.Int32(-1);  // header id
  out.Int32(1);   // major version
  out.Int32(0);   // minor version
}

// The order is fixed by the format and mirrored in the reader: all names, all kinds, all primitive
// codes, the library id, then the values.
void ClassWithTypes(Out& out, const ClassRecord& record) {
  out.Record(RecordType::ClassWithMembersAndTypes);
  out.Int32(kRootId);
  out.String(record.name);
  out.Int32(static_cast<std::int32_t>(record.members.size()));
  for (const ArrayMember& m : record.members) out.String(m.name);
  for (size_t i = 0; i < record.members.size(); ++i) out.Byte(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
  for (const ArrayMember& m : record.members) out.Byte(static_cast<std::uint8_t>(m.type));
  out.Int32(kLibraryId);
  // The values are references to arrays written later. Member i points to id 3 + i, and Write must
  // number the arrays the same way.
  for (size_t i = 0; i < record.members.size(); ++i) {
    out.Record(RecordType::MemberReference);
    out.Int32(kFirstArrayId + static_cast<std::int32_t>(i));
  }
}

void Array(Out& out, std::int32_t id, const ArrayMember& member) {
  out.Record(RecordType::ArraySinglePrimitive);
  out.Int32(id);
  out.Int32(static_cast<std::int32_t>(member.values.size()));
  out.Byte(static_cast<std::uint8_t>(member.type));
  // A Boolean takes one byte, reduced to 0 or 1; other values take four.
  for (std::int32_t v : member.values) {
    if (member.type == Primitive::Boolean)
      out.Byte(v != 0 ? 1 : 0);
    else
      out.Int32(v);
  }
}

}  // namespace

// Returns the first member of that name, or null. The pointer leads into this record's vector and
// lasts no longer than its elements stay in place.
const ArrayMember* ClassRecord::Find(std::string_view member) const {
  for (const ArrayMember& m : members)
    if (m.name == member) return &m;
  return nullptr;
}

// The library record comes before the class that names its id, and the arrays follow in member
// order to match the references.
std::string Write(std::string_view libraryName, const ClassRecord& record) {
  Out out;
  Header(out);
  out.Record(RecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(libraryName);
  ClassWithTypes(out, record);
  for (size_t i = 0; i < record.members.size(); ++i)
    Array(out, kFirstArrayId + static_cast<std::int32_t>(i), record.members[i]);
  out.Record(RecordType::MessageEnd);
  return out.Take();
}

}  // namespace engine::nrbf
