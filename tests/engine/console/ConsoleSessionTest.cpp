// The console typed into in the window: completion, history, kept output.
#include "ConsoleFixture.h"
#include "engine/console/ConsoleCompletion.h"
#include "engine/console/ConsoleSession.h"
#include "engine/console/ConsoleTarget.h"

namespace engine::test {
namespace {

using Key = ConsoleSession::EditKey;

class ConsoleSessionTest : public ConsoleTest {
 protected:
  // Gives the world one Gauge, on the object "Meter", so that both `Gauge.level` and `@Meter`
  // paths have something to find.
  void SetUp() override {
    ConsoleTest::SetUp();
    world.CreateObject("Meter")->AddComponent<Gauge>()->level = 4;
  }
  // Submitting only queues the line in the console; Run({}) then works the queue off, so the
  // output is there when Enter returns.
  void Enter(std::string_view line) {
    session.Type(line);
    session.Press(Key::Submit);
    Run({});
  }
  // The console is a member of the base class, so it exists before the session and outlives it.
  ConsoleSession session{console};
};

TEST_F(ConsoleSessionTest, CompletionOffersCommandsThenTargetsThenMembersOfWhatThePathNames) {
  struct Case {
    const char* typed;
    const char* line;                   // after Tab
    std::vector<std::string> includes;  // among the candidates
  };
  // A single match is filled in whole, and a command also gets a space for its argument. "label"
  // and "level" share no more than the typed "l", so that line stays as it is and both are
  // offered. Candidates hold the whole path without the command in front.
  const Case cases[] = {
      {"ge", "get ", {"get"}},
      {"get Gau", "get Gauge", {"Gauge"}},
      {"get Gauge.le", "get Gauge.level", {"Gauge.level"}},
      {"call Gauge.Gr", "call Gauge.Greet", {"Gauge.Greet"}},
      {"get Gauge.l", "get Gauge.l", {"Gauge.label", "Gauge.level"}},
      {"get @Meter.transform.posi", "get @Meter.transform.position", {"@Meter.transform.position"}},
      {"get Nowhere.x", "get Nowhere.x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Completion completion = CompleteLine(c.typed);
    EXPECT_EQ(completion.line, c.line);
    EXPECT_EQ(completion.candidates.empty(), c.includes.empty());
    for (const std::string& word : c.includes)
      EXPECT_NE(std::find(completion.candidates.begin(), completion.candidates.end(), word),
                completion.candidates.end());
  }
}

TEST_F(ConsoleSessionTest, ALineRunsThroughTheConsoleAndItsOutputIsKept) {
  // Output has to go to the session instead of the fixture's vectors. Assigning into the same
  // object keeps the session working with it.
  console = Console([this](const std::string& l) { session.AddOutput(l); },
                    [this](const std::string& l) { session.AddOutput(l); });
  Enter("get Gauge.level");
  Enter("get Gauge.nothing");
  const std::vector<std::string> shown = session.VisibleLines(10);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "> get Gauge.level");
  EXPECT_EQ(shown[1], "4");
  EXPECT_EQ(shown[2], "> get Gauge.nothing");
  EXPECT_NE(shown[3].find("error"), std::string::npos);
  EXPECT_TRUE(session.inputLine().empty());
}

// Two entries are kept: "count 1" and "count 2". Up gives 2, then 1, then 1 again; down gives 2,
// then the empty line past the newest.
TEST_F(ConsoleSessionTest, HistoryStepsBackAndForwardToAnEmptyLine) {
  Enter("set Gauge.count 1");
  Enter("set Gauge.count 2");
  Enter("set Gauge.count 2");  // a repeat is kept once
  session.Press(Key::HistoryUp);
  EXPECT_EQ(session.inputLine(), "set Gauge.count 2");
  session.Press(Key::HistoryUp);
  session.Press(Key::HistoryUp);  // the oldest stays
  EXPECT_EQ(session.inputLine(), "set Gauge.count 1");
  session.Press(Key::HistoryDown);
  session.Press(Key::HistoryDown);
  EXPECT_EQ(session.inputLine(), "");
}

TEST_F(ConsoleSessionTest, OutputScrollsBackAndKeepsABoundedNumberOfLines) {
  for (size_t i = 0; i < ConsoleSession::kKeptLines + 20; ++i) session.AddOutput("line " + std::to_string(i));
  EXPECT_EQ(session.VisibleLines(2).back(), "line " + std::to_string(ConsoleSession::kKeptLines + 19));
  session.Press(Key::PageUp);
  const std::string shownBack = session.VisibleLines(1).back();
  EXPECT_NE(shownBack, "line " + std::to_string(ConsoleSession::kKeptLines + 19));
  session.AddOutput("newer");  // reading back, the same lines stay in view
  EXPECT_EQ(session.VisibleLines(1).back(), shownBack);
  // Far more presses than needed, to show that scrolling stops at kKeptLines instead of growing.
  // At that offset no kept line is left to show.
  for (int i = 0; i < 100; ++i) session.Press(Key::PageUp);
  EXPECT_EQ(session.VisibleLines(3).size(), 0u);  // scrolled past the oldest kept line
  EXPECT_EQ(session.scrolledBack(), ConsoleSession::kKeptLines);
}

TEST_F(ConsoleSessionTest, TypingTakesPrintableTextAndBackspaceRemovesWholeCharacters) {
  // The backtick and the escape character are dropped, while the space and the digit stay.
  session.Type("tp`\x1b 1");
  EXPECT_EQ(session.inputLine(), "tp 1");
  session.Type("你");
  // The character takes three bytes in UTF-8 and goes with one press. The second press then
  // removes the "1".
  session.Press(Key::Backspace);
  session.Press(Key::Backspace);
  EXPECT_EQ(session.inputLine(), "tp ");
}

}  // namespace
}  // namespace engine::test
