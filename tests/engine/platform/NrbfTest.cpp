/*
 * Feeds nrbf::Read with streams from two sources, nrbf::Write and a small byte builder, and
 * compares the outcome with the GunSave class described by kGunSave. Good streams end in
 * ExpectGunSave, which checks the values, while bad ones must give no record and a matching error
 * text. The one test of the writer alone compares its output byte for byte with a hand-built
 * stream. Builder calls chain in stream order, so a test case reads as the record layout itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Nrbf.h"

namespace engine::test {
namespace {

using nrbf::Primitive;

// Hand-assembled streams, for the layouts our writer never makes.
class Bytes {
 public:
  // Keeps only the low eight bits, so values above 127 such as 0xC3 go in as raw bytes.
  Bytes& B(int v) { s_.push_back(static_cast<char>(v)); return *this; }
  Bytes& I(std::int32_t v) {
    // Least significant byte first, as the format wants: 300 (0x12C) becomes 2C 01 00 00. The cast
    // to unsigned makes the shift of a negative value well defined, so -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) B(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // The format stores a string length seven bits to a byte, with the top bit meaning that more
  // follow. One plain length byte is therefore right only up to 127 characters. Decimals are
  // stored as text too, so the decimal array case uses this as well.
  Bytes& S(const std::string& text) {
    B(static_cast<int>(text.size()));  // short strings only
    s_ += text;
    return *this;
  }
  // Record type 0, then the root object's id, the header id and version 1.0. The root id decides
  // which object the stream is about, so a case whose main object is not number 1 must pass its
  // own.
  Bytes& Header(std::int32_t root = 1) { return B(0).I(root).I(-1).I(1).I(0); }
  Bytes& Library(std::int32_t id, const std::string& name) { return B(12).I(id).S(name); }
  // Record 15 is an array of primitives: id, element count, element type, then the bare values.
  // Type 1 is Boolean at one byte an element, and type 8, used below, is Int32 at four.
  Bytes& BoolArray(std::int32_t id, std::vector<int> values) {
    B(15).I(id).I(static_cast<std::int32_t>(values.size())).B(1);
    for (int v : values) B(v);
    return *this;
  }
  Bytes& IntArray(std::int32_t id, std::vector<std::int32_t> values) {
    B(15).I(id).I(static_cast<std::int32_t>(values.size())).B(8);
    for (std::int32_t v : values) I(v);
    return *this;
  }
  Bytes& End() { return B(11); }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// The order here is the order of members in the result, whatever order the stream has them in.
// ExpectGunSave relies on that when it takes index 0 for boughtGuns and index 1 for ammo.
const nrbf::Wanted kGunSave{"GunSave", {{"boughtGuns", Primitive::Boolean}, {"ammo", Primitive::Int32}}};

nrbf::ClassRecord GunSave(std::vector<std::int32_t> bought, std::vector<std::int32_t> ammo) {
  return {"GunSave", {{"boughtGuns", Primitive::Boolean, bought}, {"ammo", Primitive::Int32, ammo}}};
}

// Booleans come back as 0 or 1 in the same integer lists as Int32 values. The ASSERT lines leave
// this helper before an absent record is dereferenced, but they don't stop the calling test.
void ExpectGunSave(const nrbf::ReadResult& read, std::vector<std::int32_t> bought, std::vector<std::int32_t> ammo) {
  ASSERT_TRUE(read.record) << read.error;
  ASSERT_EQ(read.record->members.size(), 2u);
  EXPECT_EQ(read.record->members[0].values, bought);
  EXPECT_EQ(read.record->members[1].values, ammo);
}

// The class record (5) gives the member type 7, an array of primitives, with element type 1 and
// library 2. The member's value is only a reference (9) to id 3, and the array with that id
// follows after the class.
TEST(NrbfTest, WritesTheRecordsDotNetWritesForAClassOfArrays) {
  nrbf::ClassRecord property{"Property", {{"RealEstate", Primitive::Boolean, {1, 0}}}};
  std::string expected = Bytes()
                             .Header()
                             .Library(2, "Lib")
                             .B(5).I(1).S("Property").I(1).S("RealEstate").B(7).B(1).I(2)
                             .B(9).I(3)
                             .BoolArray(3, {1, 0})
                             .End()
                             .str();
  EXPECT_EQ(nrbf::Write("Lib", property), expected);
}

TEST(NrbfTest, RoundTripsValuesAndLengths) {
  std::vector<std::int32_t> bought(15, 0), ammo(15, 0);
  bought[0] = bought[14] = 1;
  // Holds both ends of the Int32 range. The lowest is written as a subtraction because 2147483648
  // doesn't fit an int before the minus sign applies.
  ammo = {0, 1, -1, 2147483647, -2147483647 - 1, 30, 0, 0, 0, 0, 0, 0, 0, 0, 9999};
  ExpectGunSave(nrbf::Read(nrbf::Write("Sandtown", GunSave(bought, ammo)), kGunSave), bought, ammo);
  // Empty arrays must come back as present members with no values, not as missing ones.
  ExpectGunSave(nrbf::Read(nrbf::Write("Sandtown", GunSave({}, {})), kGunSave), {}, {});
  std::vector<std::int32_t> many(300, 1);  // a length that needs two bytes nowhere but in the count
  // A library name of 200 characters needs a two-byte length prefix, C8 01, which the builder's S
  // cannot make.
  ExpectGunSave(nrbf::Read(nrbf::Write(std::string(200, 'L'), GunSave(many, many)), kGunSave), many, many);
}

// Conforming streams another writer could make: the reader finds the class by
// name and its members by name, and steps over everything else.
TEST(NrbfTest, FindsTheClassAmongOtherRecordsAndLayouts) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<std::int32_t> bought, ammo;
  };
  // Some counts need care when editing. The run of nulls fills a list of 300 as 255 + 44 + 1,
  // through the short run, the long run and the single null record. The char array says 3 but
  // takes six bytes, since its length counts characters and not UTF-8 bytes. In the decoy case
  // object 20 borrows the layout of object 10, and the root id in the header makes 20 the one to
  // read. A null array member is expected as an empty list.
  std::vector<Case> cases = {
      {"members in the other order, another library",
       Bytes().Header().Library(7, "Assembly-CSharp, Version=0.0.0.0")
           .B(5).I(1).S("GunSave").I(2).S("ammo").S("boughtGuns").B(7).B(7).B(8).B(1).I(7)
           .B(9).I(4).B(9).I(3).BoolArray(3, {1, 1}).IntArray(4, {5, 6}).End().str(),
       {1, 1}, {5, 6}},
      {"extra members of every kind, arrays inline and before the class",
       Bytes().Header().Library(2, "L").IntArray(9, {1, 2, 3})
           .B(5).I(1).S("Shop.GunSave").I(6).S("version").S("boughtGuns").S("note").S("owner").S("ammo").S("list")
           .B(0).B(7).B(1).B(4).B(7).B(5).B(8).B(1).S("Owner").I(2).B(8).I(2)
           .I(3)                                         // version, an Int32 value
           .BoolArray(5, {0, 1})                         // boughtGuns, inline
           .B(6).I(6).S("hello")                         // note, a string
           .B(5).I(8).S("Owner").I(1).S("age").B(0).B(8).I(2).I(40)  // owner, an inline object
           .B(9).I(9)                                    // ammo, a reference to the earlier array
           .B(16).I(10).I(300).B(13).B(255).B(14).I(44).B(10)  // list: runs of nulls
           .End().str(),
       {0, 1}, {1, 2, 3}},
      {"another object first, the root reusing the layout of a decoy",
       Bytes().Header(20).Library(2, "L")
           .B(5).I(10).S("GunSave").I(2).S("boughtGuns").S("ammo").B(7).B(7).B(1).B(8).I(2).B(10).B(10)
           .B(1).I(20).I(10).B(9).I(21).B(9).I(22)
           .BoolArray(21, {1}).IntArray(22, {7}).End().str(),
       {1}, {7}},
      {"arrays of chars of every length and of decimals before the class",
       Bytes().Header().Library(2, "L")
           .B(15).I(9).I(3).B(3).B('a').B(0xC3).B(0xA9).B(0xE4).B(0xB8).B(0xAD)  // "a", "é", "中"
           .B(15).I(10).I(2).B(5).S("1.5").S("-20")
           .B(5).I(1).S("GunSave").I(2).S("boughtGuns").S("ammo").B(7).B(7).B(1).B(8).I(2).B(9).I(3).B(9).I(4)
           .BoolArray(3, {1}).IntArray(4, {2}).End().str(),
       {1}, {2}},
      {"untyped members, a general array and a null",
       Bytes().Header().Library(2, "L")
           .B(3).I(1).S("GunSave").I(2).S("boughtGuns").S("ammo").I(2).B(9).I(3).B(10)
           .B(7).I(3).B(0).I(1).I(2).B(0).B(1).B(1).B(0)
           .End().str(),
       {1, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGunSave(nrbf::Read(c.stream, kGunSave), c.bought, c.ammo);
  }
}

// The longest cut drops just the final end record, so a stream whose data is complete but which
// lacks that byte must be refused too.
TEST(NrbfTest, RefusesEveryCutOfAGoodStream) {
  std::string good = nrbf::Write("Sandtown", GunSave({1, 0, 1}, {10, 20, 30}));
  for (size_t length = 0; length < good.size(); ++length) {
    nrbf::ReadResult read = nrbf::Read(std::string_view(good).substr(0, length), kGunSave);
    EXPECT_FALSE(read.record) << "cut at " << length;
    EXPECT_FALSE(read.error.empty()) << "cut at " << length;
  }
}

// Any one byte changed: the reader reads or refuses, and never reads out of
// bounds (the sanitizer build watches this one).
TEST(NrbfTest, SurvivesEveryOneByteChange) {
  std::string good = nrbf::Write("Sandtown", GunSave({1, 0, 1}, {10, 20, 30}));
  for (size_t at = 0; at < good.size(); ++at) {
    // As the top byte of a count, 0x7F makes it huge while 0x80 and 0xFF make it negative. In a
    // string length, 0x80 and 0xFF also claim that another length byte follows.
    for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::string bad = good;
      bad[at] = static_cast<char>(value);
      nrbf::ReadResult read = nrbf::Read(bad, kGunSave);
      // Exactly one of record and error must be set. Either result is accepted, because some
      // changes only alter a value or a name.
      EXPECT_NE(read.record.has_value(), !read.error.empty()) << "byte " << at << " = " << value;
    }
  }
}

// Each Box has one member of class type Box, and the next Box record stands inline as its value,
// until a null fills the innermost. Nested(2) is thus Box 1 holding Box 2 holding null. The ids
// count up from 1 because an id may be used only once.
std::string Nested(int depth) {
  Bytes b;
  b.Header().Library(2, "L");
  for (int i = 0; i < depth; ++i) b.B(5).I(i + 1).S("Box").I(1).S("inner").B(4).S("Box").I(2).I(2);
  b.B(10);
  return b.End().str();
}

TEST(NrbfTest, RefusesBrokenAndHostileStreamsSayingWhy) {
  // Builds everything up to the two member values, which the case then appends. The lambda returns
  // a copy, since its deduced return type drops the reference to the local builder.
  auto classHead = [](Bytes b) {
    return b.Header().Library(2, "L").B(5).I(1).S("GunSave").I(2).S("boughtGuns").S("ammo").B(7).B(7).B(1).B(8).I(2);
  };
  struct Case {
    const char* what;
    std::string stream;
    const char* error;
  };
  // The sizes are chosen to break a particular check. Length bytes FF 7F mean 127 + 127 * 128 =
  // 16383 characters, far more than remain. The general array asks for 0x10000 * 0x10000 = 2^32
  // elements, a product that would wrap to 0 in 32 bits. The run of three nulls overfills an array
  // of two.
  std::vector<Case> cases = {
      {"empty", "", "header"},
      {"random bytes", "\x7f\x45\x4c\x46\x02\x01\x01\x00garbage", "not a serialisation stream"},
      {"a string longer than the stream", Bytes().Header().B(12).I(2).B(0xFF).B(0x7F).str(), "left"},
      {"a string length past 31 bits", Bytes().Header().B(12).I(2).B(0xFF).B(0xFF).B(0xFF).B(0xFF).B(0x7F).str(),
       "31 bits"},
      {"a negative member count", Bytes().Header().B(5).I(1).S("GunSave").I(-1).str(), "negative"},
      {"a huge member count", Bytes().Header().B(5).I(1).S("GunSave").I(0x7FFFFFFF).S("a").str(), "more than"},
      {"a negative array length", Bytes().Header().B(15).I(3).I(-5).B(8).End().str(), "negative"},
      {"an array longer than the stream", Bytes().Header().B(15).I(3).I(0x7FFFFFFF).B(8).I(1).End().str(),
       "past the end"},
      {"a general array of huge size",
       Bytes().Header().B(7).I(3).B(2).I(2).I(0x10000).I(0x10000).B(0).B(8).End().str(), "2^31"},
      {"a run of nulls past its array", Bytes().Header().B(16).I(3).I(2).B(13).B(3).End().str(), "past the end"},
      {"a member value that is the end record", classHead(Bytes()).B(11).str(), "stands for"},
      {"an array of the wrong type", classHead(Bytes()).B(9).I(3).B(9).I(4).IntArray(3, {1}).IntArray(4, {1}).End().str(),
       "holds Int32"},
      {"a member declared as another type",
       Bytes().Header().B(5).I(1).S("GunSave").I(2).S("boughtGuns").S("ammo").B(7).B(7).B(8).B(8).I(2)
           .B(10).B(10).End().str(),
       "not declared"},
      {"a reference to nothing", classHead(Bytes()).B(9).I(3).B(9).I(4).BoolArray(3, {1}).End().str(),
       "does not refer"},
      {"a missing member", Bytes().Header().B(5).I(1).S("GunSave").I(1).S("boughtGuns").B(7).B(1).I(2).B(10).End().str(),
       "no member ammo"},
      {"a different class", nrbf::Write("L", {"Property", {{"RealEstate", Primitive::Boolean, {1}}}}),
       "no GunSave object in the stream (it holds Property)"},
      {"an unknown record", Bytes().Header().B(99).str(), "unknown record type 99"},
      {"a remoting record", Bytes().Header().B(21).str(), "remoting"},
      {"a second header", Bytes().Header().Header().str(), "second header"},
      {"an unknown class layout", Bytes().Header().B(1).I(5).I(77).str(), "unknown class layout 77"},
      {"an id used twice", Bytes().Header().BoolArray(3, {1}).BoolArray(3, {0}).End().str(), "used twice"},
      {"a primitive type that is no value", Bytes().Header().B(8).B(18).End().str(), "not a value type"},
      {"objects nested without end", Nested(1000), "nested more than"},
  };
  for (const Case& c : cases) {
    nrbf::ReadResult read = nrbf::Read(c.stream, kGunSave);
    EXPECT_FALSE(read.record) << c.what;
    // Only a fragment of the message is compared, so its wording may change around that fragment.
    // The fragment still shows that the stream was refused for the intended reason and not by an
    // earlier check.
    EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
  }
  // Nesting within the limit is fine.
  EXPECT_NE(nrbf::Read(Nested(20), kGunSave).error.find("no GunSave object"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
