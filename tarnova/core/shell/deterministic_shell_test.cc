/*
 * Checks the built-in whitelist against a second, handwritten table, and checks how insertion
 * treats present and new names. The parameterized suite looks up each expected row in a new shell,
 * while the size check rules out extra entries; together they pin the exact contents. The
 * remaining tests cover absent limits, exact name matching, hash keys and replacement. Each test
 * builds its own shells, so changes made by one cannot reach another.
 */
#include "tarnova/core/shell/deterministic_shell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnova::core::shell {
namespace {

struct Expected {
  std::string name;
  CommandSpec spec;
  // GoogleTest finds this by argument-dependent lookup and prints the command name for a
  // parameter, which keeps failure output readable.
  friend void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }
};

// The whitelist as the platform documents it, written out independently of the
// builder's table.
const std::vector<Expected>& expected_whitelist() {
  // Built on the first call and kept until exit, so the returned reference stays valid for both
  // the suite and the size check.
  static const std::vector<Expected> rows = {
      {"mcp.file_read", {{"path", "encoding"}, 30, "1000/min", true, 4, 4}},
      {"mcp.file_write", {{"path", "content"}, 30, "500/min", true, 4, 4}},
      {"mcp.file_delete", {{"path"}, 10, "50/min", true, 3, 4}},
      {"mcp.http_request", {{"url", "method", "headers"}, 60, "200/min", true, 4, 4}},
      {"mcp.websocket_send", {{"url", "payload"}, 30, "300/min", true, 4, 4}},
      {"mcp.execute_python", {{"code"}, 30, "100/min", true, 4, 4}},
      {"mcp.execute_shell", {{"command", "args"}, 60, "20/min", false, 1, 4}},
      {"human.notify", {{"user_id", "message", "priority"}, 10, "60/min", true, 4, 4}},
      {"human.request_approval", {{"decision_context", "options"}, std::nullopt, "30/min", true, 3, 4}},
      {"human.send_email", {{"to", "subject", "body"}, 30, "20/min", true, 4, 4}},
      {"opcua.pivot_start", {{"pivot_id", "speed"}, 300, "10/min", false, 1, 4}},
      {"opcua.pivot_stop", {{"pivot_id"}, 60, std::nullopt, false, 2, 2}},
      {"opcua.pivot_set_rate", {{"pivot_id", "gpm"}, 60, "5/min", false, 1, 4}},
      {"mqtt.publish", {{"topic", "payload", "qos"}, 10, "500/min", true, 4, 4}},
      {"tarnova.register_agent", {{"agent_id", "role"}, 30, "10/min", true, 4, 4}},
      {"tarnova.submit_task", {{"task_id", "payload"}, 120, "200/min", true, 4, 4}},
      {"tarnova.escalate", {{"task_id", "reason"}, 10, "20/min", true, 4, 4}},
  };
  return rows;
}

class WhitelistEntry : public ::testing::TestWithParam<Expected> {};

TEST_P(WhitelistEntry, MatchesTheDocumentedEntry) {
  const DeterministicShell shell = DeterministicShell::create();
  const auto found = shell.commands.find(GetParam().name);
  // A fatal assertion, because the next lines dereference `found`, which is undefined for the end
  // iterator.
  ASSERT_NE(found, shell.commands.end());
  EXPECT_EQ(found->first, GetParam().name);
  EXPECT_EQ(found->second, GetParam().spec);
}

INSTANTIATE_TEST_SUITE_P(Builtin, WhitelistEntry, ::testing::ValuesIn(expected_whitelist()), [](const auto& test) {
  std::string name = test.param.name;
  // GoogleTest accepts only letters, digits and underscores in parameter names, so "mcp.file_read"
  // becomes "mcp_file_read".
  for (char& c : name) c = c == '.' ? '_' : c;
  return name;
});

TEST(DeterministicShell, HoldsExactlyTheWhitelistAndFreshAuxiliaries) {
  const DeterministicShell shell = DeterministicShell::create();
  EXPECT_EQ(shell.commands.size(), expected_whitelist().size());
  // The literal count still catches a command dropped from both tables, which the comparison of
  // sizes would let through.
  EXPECT_EQ(shell.commands.size(), 17u);
  EXPECT_TRUE(shell.aux_entries.empty());
  EXPECT_EQ(shell.aux_value, 60u);
}

TEST(DeterministicShell, AbsentLimitsAreNeitherZeroNorEmpty) {
  const DeterministicShell shell = DeterministicShell::create();
  const CommandSpec& approval = shell.commands.at("human.request_approval");
  EXPECT_FALSE(approval.timeout_secs.has_value());
  const CommandSpec& stop = shell.commands.at("opcua.pivot_stop");
  EXPECT_FALSE(stop.rate_limit.has_value());
  // Every other entry has both.
  for (const auto& [name, spec] : shell.commands) {
    // Both sides are booleans: for human.request_approval they are both false, for the other names
    // both true.
    EXPECT_EQ(spec.timeout_secs.has_value(), name != "human.request_approval") << name;
    EXPECT_EQ(spec.rate_limit.has_value(), name != "opcua.pivot_stop") << name;
  }
}

TEST(DeterministicShell, NamesMatchByteForByte) {
  const DeterministicShell shell = DeterministicShell::create();
  for (const char* near_miss : {"MCP.FILE_READ", "Mcp.file_read", " mcp.file_read", "mcp.file_read ", "mcp.file_read\n",
                                "mcp", "file_read", "mcp.file-read"}) {
    EXPECT_FALSE(shell.commands.contains(std::string_view(near_miss))) << '"' << near_miss << '"';
  }
  // The explicit length covers the 13 characters of the name plus the NUL. Without it the view
  // would end before the NUL and match the real entry.
  EXPECT_FALSE(shell.commands.contains(std::string_view("mcp.file_read\0", 14)));
  EXPECT_TRUE(shell.commands.contains(std::string_view("mcp.file_read")));
}

TEST(DeterministicShell, TwoShellsHoldEqualWhitelistsUnderDifferentKeys) {
  const DeterministicShell first = DeterministicShell::create();
  const DeterministicShell second = DeterministicShell::create();
  EXPECT_EQ(first.commands, second.commands);  // Equality ignores visiting order.
  EXPECT_NE(first.commands.hash_function().key, second.commands.hash_function().key);
  // Within one shell the two maps must not share a key either.
  EXPECT_NE(first.commands.hash_function().key, first.aux_entries.hash_function().key);
}

TEST(InsertCommand, ReplacesTheCommandSpecOfAPresentNameAndHandsItBack) {
  DeterministicShell shell = DeterministicShell::create();
  // A copy, not a reference: insert_command overwrites the entry in place, so a reference would
  // show the replacement.
  const CommandSpec original = shell.commands.at("mcp.file_read");
  // Elements of an unordered_map keep their address until erased, so an unchanged address later
  // shows that the entry was not erased and inserted again.
  const std::string* stored_name = &shell.commands.find("mcp.file_read")->first;
  // Differs from the original in every field, so a replacement that missed one would fail the
  // comparison below.
  const CommandSpec replacement{{"path"}, std::nullopt, std::nullopt, false, 1, 1};

  const std::optional<CommandSpec> handed_back = insert_command(shell.commands, "mcp.file_read", replacement);

  EXPECT_EQ(handed_back, original);
  EXPECT_EQ(shell.commands.size(), 17u);
  EXPECT_EQ(shell.commands.at("mcp.file_read"), replacement);
  EXPECT_EQ(&shell.commands.find("mcp.file_read")->first, stored_name);  // The stored name is kept.
}

TEST(InsertCommand, AddsANewName) {
  DeterministicShell shell = DeterministicShell::create();
  const CommandSpec spec{{"x"}, 5, "1/min", true, 4, 4};
  // Differs from a built-in name only in case, so it must count as new and raise the size from 17
  // to 18.
  EXPECT_EQ(insert_command(shell.commands, "MCP.FILE_READ", spec), std::nullopt);
  EXPECT_EQ(shell.commands.size(), 18u);
  EXPECT_EQ(shell.commands.at("MCP.FILE_READ"), spec);
  EXPECT_EQ(shell.commands.at("mcp.file_read").rate_limit, "1000/min");
}

}  // namespace
}  // namespace tarnova::core::shell
