// The reading half of the stream codec. It walks every record of the stream,
// keeping only what can lead to the wanted class: class layouts (a later
// record may reuse one by id), the class objects with their member values and the
// primitive arrays, which it keeps as views into the input. Every count is
// checked against the bytes left before anything is read or kept, nesting is
// bounded, and the first fault ends the read with a message naming it.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Nrbf.h"
#include "engine/platform/NrbfCursor.h"
#include "engine/platform/NrbfRecords.h"

namespace engine::nrbf {
namespace {

// Record raises depth by one for each object or array it enters, so a stream of endlessly nested
// objects stops with a fault instead of exhausting the call stack. Top-level records sit at depth
// 0.
constexpr int kMaxDepth = 32;  // nested inline objects; .NET itself writes 1 or 2

// How one member is declared: its kind and, for primitives, the type code.
struct MemberType {
  // With the untyped class records these defaults stay as they are, and MemberValue then reads a
  // whole record for the member.
  BinaryType kind = BinaryType::Object;
  Primitive primitive = Primitive::Null;
  bool known = false;  // false for the untyped class records
};

// One class's shape. The two vectors run in parallel: types[i] describes members[i], and an
// Instance's values[i] belongs to the same member.
struct ClassLayout {
  std::string name;
  std::vector<std::string> members;
  std::vector<MemberType> types;
};

// What a member value turned out to be.
struct Value {
  // Other covers whatever cannot be a stored array: inline primitives, strings and nested objects.
  // Reference and Array both carry an id to look up in arrays_; the id means nothing for the other
  // two kinds.
  enum Kind { Other, Null, Reference, Array } kind = Other;
  std::int32_t id = 0;
};

struct Instance {
  std::int32_t id;
  // Points into Reader::layouts_ and is shared by the objects that reuse the layout, so it must
  // not outlive the Reader.
  const ClassLayout* layout;
  std::vector<Value> values;
};

// An array left undecoded. `raw` points into the caller's input, so the input has to stay alive
// until Decode has copied the values out.
struct ArrayView {
  Primitive type;
  std::int32_t length;
  std::string_view raw;
};

// What a record was, as far as an enclosing object cares.
struct Parsed {
  RecordType type;
  std::int32_t id = 0;     // referenceable records and references
  std::int32_t nulls = 0;  // the null records
};

// Accepts codes 1 to 16 except 4. ReadPrimitiveType applies it to each type code in the stream, so
// the code that skips values meets no Null, String or unknown code.
bool IsPrimitiveArrayType(Primitive p) {
  return p != Primitive::Null && p != Primitive::String && static_cast<int>(p) >= 1 && static_cast<int>(p) <= 16 &&
         p != static_cast<Primitive>(4);
}

// The bytes one value takes, or 0 when the size depends on the value itself. Callers branch on
// that 0, so a type with a fixed size must not fall through to the default.
size_t FixedSize(Primitive p) {
  switch (p) {
    case Primitive::Boolean: case Primitive::Byte: case Primitive::SByte: return 1;
    case Primitive::Int16: case Primitive::UInt16: return 2;
    case Primitive::Int32: case Primitive::UInt32: case Primitive::Single: return 4;
    case Primitive::Int64: case Primitive::UInt64: case Primitive::Double:
    case Primitive::TimeSpan: case Primitive::DateTime: return 8;
    default: return 0;  // Char (UTF-8) and Decimal (a string) vary
  }
}

std::string PrimitiveName(Primitive p) {
  switch (p) {
    case Primitive::Boolean: return "Boolean";
    case Primitive::Int32: return "Int32";
    default: return "primitive type " + std::to_string(static_cast<int>(p));
  }
}

// Works in two phases: ReadAll walks the whole stream and fills layouts_, instances_ and arrays_;
// Extract then resolves the wanted members from them. References can be resolved only after the
// walk, because an array's record may come after the object that refers to it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes), whole_(bytes) {}

  void ReadAll() {
    if (in_.Byte("the header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      in_.Fail("not a serialisation stream (no header record)");
    rootId_ = in_.Int32("the header's root id");
    in_.Take(12, "the header");  // header id and version
    // Each pass consumes at least the record's type byte, so the loop ends at MessageEnd or with a
    // fault when the input runs out.
    while (Record(0).type != RecordType::MessageEnd) {
    }
  }

  // Needs a completed ReadAll. FindInstance throws rather than returning null, so the dereference
  // below has an object to work on.
  ClassRecord Extract(const Wanted& wanted) const {
    const Instance* found = FindInstance(wanted.className);
    ClassRecord record{std::string(wanted.className), {}};
    for (auto [member, type] : wanted.members) record.members.push_back(Member(*found, member, type));
    return record;
  }

 private:
  Primitive ReadPrimitiveType(const char* what) {
    auto p = static_cast<Primitive>(in_.Byte(what));
    if (!IsPrimitiveArrayType(p)) in_.Fail(std::string(what) + " " + std::to_string(static_cast<int>(p)) + " is not a value type");
    return p;
  }

  void SkipPrimitive(Primitive p) {
    if (size_t size = FixedSize(p)) {
      in_.Take(size, "a primitive value");
    } else if (p == Primitive::Decimal) {
      in_.String("a decimal");
    } else {  // Char: one UTF-8 sequence
      std::uint8_t lead = in_.Byte("a char");
      // The lead byte tells how many bytes follow: 0x41 has none, 0xC3 one, 0xE2 two and 0xF0
      // three.
      size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
      in_.Take(more, "a char");
    }
  }

  // Steps over `count` primitives of type p.
  void PrimitiveRun(Primitive p, std::int64_t count) {
    if (size_t size = FixedSize(p)) {
      // Dividing the bytes left, rather than multiplying the count, keeps the check from
      // overflowing. With 39 bytes left, ten Int32 values fail because 39 / 4 is 9.
      if (static_cast<size_t>(count) > in_.Left() / size) in_.Fail("the array's values run past the end");
      in_.Take(static_cast<size_t>(count) * size, "the array's values");
    } else {
      // Each of these values takes at least one byte, so a count above the bytes left cannot fit
      // and is refused before the loop starts.
      if (static_cast<size_t>(count) > in_.Left()) in_.Fail("the array's values run past the end");
      for (std::int64_t i = 0; i < count; ++i) SkipPrimitive(p);
    }
  }

  // Reads the part that the four full class records share: id, name and member names. A name takes
  // at least its length byte, hence the minimum of 1 given to Count. The id goes out through the
  // parameter, since the layout itself does not hold it.
  ClassLayout ClassInfo(std::int32_t& id) {
    id = in_.Int32("a class's object id");
    ClassLayout layout;
    layout.name = in_.String("a class name");
    std::int32_t count = in_.Count("a class's member count", 1);
    for (std::int32_t i = 0; i < count; ++i) layout.members.emplace_back(in_.String("a member name"));
    layout.types.resize(layout.members.size());
    return layout;
  }

  // The stream lists the kind bytes of all members first and only then the extra details of those
  // that have any, so this takes two passes. Merging the loops would read the second member's kind
  // as the first one's detail.
  void MemberTypes(ClassLayout& layout) {
    for (MemberType& t : layout.types) {
      std::uint8_t kind = in_.Byte("a member's type");
      // Checked before the cast, so that `kind` holds a declared BinaryType from here on.
      if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) in_.Fail("unknown member type " + std::to_string(kind));
      t.kind = static_cast<BinaryType>(kind);
      t.known = true;
    }
    for (MemberType& t : layout.types) {
      if (t.kind == BinaryType::Primitive || t.kind == BinaryType::PrimitiveArray) {
        t.primitive = ReadPrimitiveType("a member's primitive type");
      } else if (t.kind == BinaryType::SystemClass) {
        in_.String("a member's class name");
      } else if (t.kind == BinaryType::Class) {
        in_.String("a member's class name");
        in_.Int32("a member's library id");
      }
    }
  }

  // Reads one member's value. A member declared as primitive is stored bare, with no record type
  // byte before it; everything else, untyped members included, is a full record and goes back
  // through Record one level deeper.
  Value MemberValue(const MemberType& type, int depth) {
    if (type.known && type.kind == BinaryType::Primitive) {
      SkipPrimitive(type.primitive);
      return {};
    }
    Parsed p = Record(depth + 1);
    switch (p.type) {
      case RecordType::ObjectNull: return {Value::Null, 0};
      case RecordType::MemberReference: return {Value::Reference, p.id};
      case RecordType::ArraySinglePrimitive: case RecordType::BinaryArray: return {Value::Array, p.id};
      // Exactly one value is due for each member, so a run that fills several slots would put the
      // following members out of step.
      case RecordType::ObjectNullMultiple: case RecordType::ObjectNullMultiple256:
        in_.Fail("a run of nulls stands for a class member");
      case RecordType::MessageEnd:
        in_.Fail("record type " + std::to_string(static_cast<int>(p.type)) + " stands for a class member");
      default: return {};
    }
  }

  // Registers the layout before its values are read, so an object nested in those values can
  // already reuse it by id. emplace leaves an existing entry alone, which keeps the pointers held
  // by earlier instances valid.
  Parsed ClassObject(ClassLayout layout, std::int32_t id, int depth) {
    auto [kept, fresh] = layouts_.emplace(id, std::move(layout));
    if (!fresh) in_.Fail("object id " + std::to_string(id) + " is used twice");
    return Values(kept->second, id, depth);
  }

  // Reads one value per declared member. The instance is stored after its members, so nested
  // objects come before their owner in instances_. The record type returned is the same for every
  // class record; callers need to know only that it was an object.
  Parsed Values(const ClassLayout& layout, std::int32_t id, int depth) {
    Instance instance{id, &layout, {}};
    for (const MemberType& type : layout.types) instance.values.push_back(MemberValue(type, depth));
    instances_.push_back(std::move(instance));
    return {RecordType::ClassWithMembersAndTypes, id, 0};
  }

  void KeepArray(std::int32_t id, Primitive type, std::int32_t length, std::string_view raw) {
    if (!arrays_.emplace(id, ArrayView{type, length, raw}).second) in_.Fail("object id " + std::to_string(id) + " is used twice");
  }

  Parsed PrimitiveArray(int) {
    std::int32_t id = in_.Int32("an array's object id");
    // The length cannot be checked against the bytes left here, because the element size is known
    // only after the type code below. PrimitiveRun makes that check.
    std::int32_t length = in_.Count("an array's length", 0);
    Primitive type = ReadPrimitiveType("an array's element type");
    size_t start = in_.Offset();
    PrimitiveRun(type, length);
    KeepArray(id, type, length, Span(start));
    return {RecordType::ArraySinglePrimitive, id, 0};
  }

  // Element records of an object or string array; a run of nulls fills many.
  void Elements(std::int64_t count, int depth) {
    while (count > 0) {
      Parsed p = Record(depth + 1);
      if (p.type == RecordType::MessageEnd) in_.Fail("the stream ends inside an array");
      // An ordinary record fills one element and a null run fills as many as it says. For a count
      // of 5, a string, a run of three nulls and a reference leave 4, 1 and 0.
      std::int64_t filled = p.nulls > 0 ? p.nulls : 1;
      if (filled > count) in_.Fail("a run of nulls runs past the end of its array");
      count -= filled;
    }
  }

  Parsed ObjectArray(RecordType type, int depth) {
    std::int32_t id = in_.Int32("an array's object id");
    // The minimum item size is 0 because a single null-run record can stand for many elements, so
    // a long array may rightly take few bytes. Nothing is reserved from this length.
    Elements(in_.Count("an array's length", 0), depth);
    return {type, id, 0};
  }

  Parsed GeneralArray(int depth) {
    std::int32_t id = in_.Int32("an array's object id");
    std::uint8_t shape = in_.Byte("an array's shape");
    if (shape > 5) in_.Fail("unknown array shape " + std::to_string(shape));
    std::int32_t rank = in_.Count("an array's rank", 4);
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      // The total is at most 2^31 - 1 before each step and so is each length, so the 64-bit
      // product cannot overflow before the check. Lengths 2 and 3 give a total of 6.
      total *= in_.Count("an array's length", 0);
      if (total > std::numeric_limits<std::int32_t>::max()) in_.Fail("an array holds more than 2^31 elements");
    }
    // Shapes 3 to 5 carry one 32-bit lower bound per dimension. They are stepped over, since the
    // values are counted from the lengths alone.
    if (shape >= 3) in_.Take(static_cast<size_t>(rank) * 4, "an array's lower bounds");
    MemberType element = ElementType();
    if (element.kind == BinaryType::Primitive) {
      size_t start = in_.Offset();
      PrimitiveRun(element.primitive, total);
      // Only a one-dimensional array of shape 0 or 3 is kept for Member to find. Others are still
      // walked in full, so that the next record starts at the right byte.
      if (rank == 1 && (shape == 0 || shape == 3)) KeepArray(id, element.primitive, static_cast<std::int32_t>(total), Span(start));
    } else {
      Elements(total, depth);
    }
    return {RecordType::BinaryArray, id, 0};
  }

  // An array's element type, declared as a class member's type is.
  MemberType ElementType() {
    ClassLayout single;
    single.types.resize(1);
    MemberTypes(single);
    return single.types[0];
  }

  // The input from `start` up to the cursor. in_ and whole_ cover the same bytes, so the cursor's
  // offsets are valid in both.
  std::string_view Span(size_t start) const { return whole_.substr(start, in_.Offset() - start); }

  // A record's type; inside an object, the library records that may precede
  // a value are read on the way.
  RecordType NextType(int depth) {
    // A library record is not a value. Returned from inside an object or array, it would be taken
    // for a member or element and shift the ones after it; at depth 0 it is handed back as a
    // record of its own.
    auto type = static_cast<RecordType>(in_.Byte("a record"));
    while (depth > 0 && type == RecordType::BinaryLibrary) {
      Library();
      type = static_cast<RecordType>(in_.Byte("a record"));
    }
    return type;
  }

  void Library() {
    in_.Int32("a library id");
    in_.String("a library name");
  }

  // Reads one record with everything nested in it, and reports just what an enclosing object or
  // array needs. It recurses through MemberValue and Elements, each passing depth + 1.
  Parsed Record(int depth) {
    if (depth > kMaxDepth) in_.Fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    RecordType type = NextType(depth);
    std::int32_t id = 0;
    switch (type) {
      case RecordType::ClassWithId: {
        id = in_.Int32("an object id");
        std::int32_t layoutId = in_.Int32("a class layout id");
        // The layout must come from a class record earlier in the stream. Its entry is shared, not
        // copied, and the values follow directly without names or types.
        auto layout = layouts_.find(layoutId);
        if (layout == layouts_.end()) in_.Fail("object " + std::to_string(id) + " uses unknown class layout " + std::to_string(layoutId));
        return Values(layout->second, id, depth);
      }
      case RecordType::SystemClassWithMembers: case RecordType::ClassWithMembers: {
        ClassLayout layout = ClassInfo(id);
        if (type == RecordType::ClassWithMembers) in_.Int32("a library id");
        return ClassObject(std::move(layout), id, depth);
      }
      case RecordType::SystemClassWithMembersAndTypes: case RecordType::ClassWithMembersAndTypes: {
        ClassLayout layout = ClassInfo(id);
        MemberTypes(layout);
        if (type == RecordType::ClassWithMembersAndTypes) in_.Int32("a library id");
        return ClassObject(std::move(layout), id, depth);
      }
      case RecordType::BinaryObjectString:
        id = in_.Int32("a string's object id");
        in_.String("a string");
        return {type, id, 0};
      case RecordType::BinaryArray: return GeneralArray(depth);
      case RecordType::MemberPrimitiveTyped: SkipPrimitive(ReadPrimitiveType("a value's type")); return {type};
      case RecordType::MemberReference: return {type, in_.Int32("a reference"), 0};
      case RecordType::ObjectNull: return {type, 0, 1};
      case RecordType::MessageEnd: return {type};
      case RecordType::BinaryLibrary: Library(); return {type};
      case RecordType::ObjectNullMultiple256: {
        std::int32_t n = in_.Byte("a null count");
        // Elements takes a null count of 0 to mean an ordinary record that fills one element, so
        // an empty run must not get through.
        if (n == 0) in_.Fail("a run of zero nulls");
        return {type, 0, n};
      }
      case RecordType::ObjectNullMultiple: {
        std::int32_t n = in_.Count("a null count", 0);
        if (n == 0) in_.Fail("a run of zero nulls");
        return {type, 0, n};
      }
      case RecordType::ArraySinglePrimitive: return PrimitiveArray(depth);
      case RecordType::ArraySingleObject: case RecordType::ArraySingleString: return ObjectArray(type, depth);
      case RecordType::SerializedStreamHeader: in_.Fail("a second header record");
      case RecordType::MethodCall: case RecordType::MethodReturn: in_.Fail("a remoting call record, not saved data");
    }
    in_.Fail("unknown record type " + std::to_string(static_cast<int>(type)));
  }

  static bool NameMatches(std::string_view name, std::string_view wanted) {
    if (name == wanted) return true;
    // A class in a namespace, or nested in another: "Ns.GunSave", "Outer+GunSave".
    return name.size() > wanted.size() && name.ends_with(wanted) &&
           (name[name.size() - wanted.size() - 1] == '.' || name[name.size() - wanted.size() - 1] == '+');
  }

  // The stream's root object wins if its class matches; otherwise the first match in stored order
  // is used. Names that did not match are gathered for the error message, and no more are added
  // once the list reaches 200 characters.
  const Instance* FindInstance(std::string_view className) const {
    const Instance* first = nullptr;
    std::string seen;
    for (const Instance& i : instances_) {
      if (!NameMatches(i.layout->name, className)) {
        if (seen.size() < 200) seen += (seen.empty() ? "" : ", ") + i.layout->name;
        continue;
      }
      if (i.id == rootId_) return &i;
      if (!first) first = &i;
    }
    if (!first) throw Fault{"no " + std::string(className) + " object in the stream" + (seen.empty() ? "" : " (it holds " + seen + ")")};
    return first;
  }

  // Finds the member by name, then follows its value to the stored array. The declared type is
  // checked when the record gave one, and the array's own type in either case, so untyped class
  // records are held to the same rule.
  ArrayMember Member(const Instance& instance, std::string_view name, Primitive type) const {
    const ClassLayout& layout = *instance.layout;
    std::string where = layout.name + "." + std::string(name);
    size_t index = 0;
    while (index < layout.members.size() && layout.members[index] != name) ++index;
    if (index == layout.members.size()) throw Fault{layout.name + " has no member " + std::string(name)};
    const MemberType& declared = layout.types[index];
    if (declared.known && (declared.kind != BinaryType::PrimitiveArray || declared.primitive != type))
      throw Fault{where + " is not declared as an array of " + PrimitiveName(type)};
    ArrayMember member{std::string(name), type, {}};
    const Value& value = instance.values[index];
    if (value.kind == Value::Null) return member;  // a null array holds nothing
    auto array = arrays_.find(value.id);
    // The kind is tested as well as the lookup, because an Other value has id 0 and the stream
    // might hold an array with that id.
    if (value.kind == Value::Other || array == arrays_.end())
      throw Fault{where + " does not refer to an array of values"};
    if (array->second.type != type)
      throw Fault{where + " holds " + PrimitiveName(array->second.type) + ", not " + PrimitiveName(type)};
    Decode(array->second, member.values);
    return member;
  }

  // Values are stored lowest byte first, so each is built from its last byte down: 2C 01 00 00
  // becomes 0x12C, which is 300. Any nonzero Boolean byte becomes 1.
  static void Decode(const ArrayView& array, std::vector<std::int32_t>& out) {
    out.reserve(static_cast<size_t>(array.length));  // its bytes are in the input
    size_t size = FixedSize(array.type);
    for (std::int32_t i = 0; i < array.length; ++i) {
      std::string_view raw = array.raw.substr(static_cast<size_t>(i) * size, size);
      std::uint32_t u = 0;
      for (size_t b = size; b-- > 0;) u = (u << 8) | static_cast<std::uint8_t>(raw[b]);
      out.push_back(array.type == Primitive::Boolean ? static_cast<std::int32_t>(u != 0) : static_cast<std::int32_t>(u));
    }
  }

  Cursor in_;
  std::string_view whole_;
  // The header's root id, used by FindInstance to prefer the saved object itself over others of
  // the same class.
  std::int32_t rootId_ = 0;
  std::map<std::int32_t, ClassLayout> layouts_;  // node-based: instances point into it
  std::vector<Instance> instances_;
  std::map<std::int32_t, ArrayView> arrays_;
};

}  // namespace

// Refuses unsupported member types before reading, since Decode handles values of up to four
// bytes. A Fault from either phase becomes the result's message. The Reader's views into `bytes`
// end with this call; the returned values are copies.
ReadResult Read(std::string_view bytes, const Wanted& wanted) {
  for (auto [member, type] : wanted.members)
    if (type != Primitive::Boolean && type != Primitive::Int32) return {std::nullopt, "only Boolean and Int32 arrays are read"};
  try {
    Reader reader(bytes);
    reader.ReadAll();
    return {reader.Extract(wanted), ""};
  } catch (const Fault& fault) {
    return {std::nullopt, fault.message};
  }
}

}  // namespace engine::nrbf
