/*
 * Checks the built roster against a second, hand-written copy of its data, then its allocations,
 * its timestamps and the independence of its records. Each test builds its own roster, so a change
 * made in one cannot reach another. Expected initials are written out as literals instead of being
 * derived, so a fault in the derivation shows up here too. A change to the roster's seed data must
 * be repeated in the expected table.
 */
#include "tarnova/types/agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarnova/types/testing/exact_capacity.h"

namespace tarnova::types {
namespace {

// Holds only what varies between agents; values common to all of them are checked directly in the
// test loop. The initials come last, after the columns that match a seed row.
struct ExpectedAgent {
  std::string id, name, role, department;
  double score;
  std::string initials;
};

// The software agents as the roster documents them, in roster order.
const std::vector<ExpectedAgent> kExpectedAgents = {
    {"liora", "Liora Venn", "Chief of Staff", "Executive", 0.97, "LV"},
    {"keel", "Keel", "COO", "Operations", 0.94, "K"},
    {"marlo", "Marlo", "Founders Assistant", "Executive", 0.95, "M"},
    {"thrum", "Thrum", "People Ops", "Operations", 0.96, "T"},
    {"warden", "Warden", "System Monitor", "Operations", 0.99, "W"},
    {"senna", "Senna Varrow", "Engineering Lead", "Engineering", 0.91, "SV"},
    {"pike", "Pike", "Backend Engineer", "Engineering", 0.88, "P"},
    {"tally", "Tally", "Data Analyst", "Engineering", 0.87, "T"},
    {"corra", "Corra Vint", "Security Engineer", "Engineering", 0.92, "CV"},
    {"bram", "Bram", "DevOps Engineer", "Engineering", 0.89, "B"},
    {"tovah", "Tovah Linn", "Marketing Lead", "Marketing", 0.85, "TL"},
    {"idra", "Idra Sola", "Grant Strategist", "Grants", 0.9, "IS"},
    {"quen", "Quen", "Legal & Compliance", "Legal", 0.92, "Q"},
    {"calder", "Calder Wynn", "Sales Lead", "Sales", 0.93, "CW"},
    {"sowlark", "Sowlark Field Agent", "Field Operations", "Operations", 0.9, "SFA"},
    {"vesk", "VESK", "Regulatory Intelligence", "Strategy", 0.88, "V"},
    {"krevo", "Krevo Agent", "Gaming Operations", "Operations", 0.87, "KA"},
    {"mossfinch", "Mossfinch Agent", "Retail Operations", "Sales", 0.85, "MA"},
};

const std::vector<std::string> kContinuous = {"continuous"};

TEST(CanonicalRoster, StartsWithTheFounder) {
  const std::vector<Agent> roster = Agent::canonical_roster();
  // An assertion that stops the test, since front() on an empty roster would be undefined.
  ASSERT_EQ(roster.size(), 19u);
  const Agent& founder = roster.front();
  EXPECT_EQ(founder.id, "haldenroe");
  EXPECT_EQ(founder.name, "Halden Roe");
  EXPECT_EQ(founder.role, "Founder & CEO");
  EXPECT_EQ(founder.department, "Executive");
  EXPECT_EQ(founder.email, "haldenroe@" + std::string(kMailDomain));
  EXPECT_EQ(founder.initials, "HR");
  EXPECT_EQ(founder.kind, "human");
  EXPECT_EQ(founder.capabilities, (std::vector<std::string>{"strategy", "vision", "execution"}));
  EXPECT_EQ(founder.access, (std::vector<std::string>{"zo", "terminal", "all"}));
  EXPECT_EQ(founder.schedule, kContinuous);
  EXPECT_TRUE(founder.extras.empty());
  EXPECT_EQ(founder.score, 1.0);
  EXPECT_EQ(founder.counter, 0u);
  EXPECT_EQ(founder.status_code, 0u);
}

TEST(CanonicalRoster, DerivesEveryAgentFromItsSeedRowInOrder) {
  const std::vector<Agent> roster = Agent::canonical_roster();
  // The size is settled first because the loop indexes the roster up to the expected count.
  ASSERT_EQ(roster.size(), kExpectedAgents.size() + 1);
  for (std::size_t i = 0; i < kExpectedAgents.size(); ++i) {
    const ExpectedAgent& want = kExpectedAgents[i];
    // Skips the founder at index 0: expected row 0, "liora", is compared with roster[1].
    const Agent& got = roster[i + 1];
    // Positions in the message count from 1 with the founder as 1, so row 0 is reported as
    // position 2.
    SCOPED_TRACE("position " + std::to_string(i + 2) + " (" + want.id + ")");
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.role, want.role);
    EXPECT_EQ(got.department, want.department);
    EXPECT_EQ(got.email, want.id + "@" + std::string(kMailDomain));
    EXPECT_EQ(got.initials, want.initials);
    EXPECT_EQ(got.kind, "ai");
    EXPECT_TRUE(got.capabilities.empty());
    EXPECT_TRUE(got.access.empty());
    EXPECT_EQ(got.schedule, kContinuous);
    EXPECT_TRUE(got.extras.empty());
    EXPECT_EQ(got.score, want.score);  // the same nearest double as the literal
    EXPECT_EQ(got.counter, 0u);
    EXPECT_EQ(got.status_code, 0u);
  }
}

// Every text and list is allocated at its exact length.
void expect_exact_allocations(const Agent& agent) {
  for (const std::string* text :
       {&agent.id, &agent.name, &agent.role, &agent.department, &agent.email, &agent.initials, &agent.kind}) {
    // Short texts such as "K" may sit in a buffer inside the string object, whose capacity is
    // larger than the length, so the expected value comes from exact_capacity and not from size().
    EXPECT_EQ(text->capacity(), testing::exact_capacity(*text)) << agent.id << ": " << *text;
  }
  for (const auto* list : {&agent.capabilities, &agent.access, &agent.schedule, &agent.extras}) {
    EXPECT_EQ(list->capacity(), testing::exact_capacity(*list)) << agent.id;
  }
}

TEST(CanonicalRoster, AllocatesEveryTextAndListAtItsExactLength) {
  const std::vector<Agent> roster = Agent::canonical_roster();
  EXPECT_EQ(roster.capacity(), testing::exact_capacity(roster));
  // Entries are taken by reference: a copy would allocate its texts and lists afresh, and its
  // capacities would say nothing about the roster's own.
  for (const Agent& agent : roster) expect_exact_allocations(agent);
}

TEST(CanonicalRoster, StampsEveryEntryWithOneClockReading) {
  const std::vector<Agent> roster = Agent::canonical_roster();
  // Comparing each entry with the first is enough, as equality with one value makes them all
  // equal.
  for (const Agent& agent : roster) EXPECT_EQ(agent.created_at, roster.front().created_at) << agent.id;
}

TEST(CanonicalRoster, TwoBuildsAreEqualButForTheTimeAndShareNoStorage) {
  // Not const, unlike the second roster, because it is written to below.
  std::vector<Agent> first = Agent::canonical_roster();
  const std::vector<Agent> second = Agent::canonical_roster();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // A copy whose time is overwritten, so that the whole-record comparison covers every other
    // field, including ones added to Agent later.
    Agent aligned = second[i];
    aligned.created_at = first[i].created_at;
    EXPECT_EQ(first[i], aligned) << first[i].id;
    // Both rosters are alive here, so equal addresses could only mean shared storage.
    EXPECT_NE(first[i].schedule.front().data(), second[i].schedule.front().data());
  }
  // Writes in place, turning "Executive" into "Xxecutive" for "liora". The same entry of the other
  // roster must keep its text, as must other entries of this one: index 3 is "marlo", also in
  // Executive, and index 2 is "keel", with the same schedule text.
  first[1].department[0] = 'X';
  first[1].schedule[0][0] = 'X';
  EXPECT_EQ(second[1].department, "Executive");
  EXPECT_EQ(first[3].department, "Executive");  // the same department elsewhere in one roster
  EXPECT_EQ(first[2].schedule[0], "continuous");
}

}  // namespace
}  // namespace tarnova::types
