/*
 * Checks the built-in integration list in three ways: its contents and order against a
 * hand-written copy, the capacity of its allocations, and the independence of two builds. Each
 * test calls canonical() afresh, so no state passes between them.
 */
#include "tarnova/types/integration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnova/types/testing/exact_capacity.h"

namespace tarnova::types {
namespace {

// Has no timestamp, since the time of a build cannot be written down in advance.
struct ExpectedIntegration {
  std::string name, status, category;
  std::vector<std::string> permissions;
};

TEST(Integrations, CanonicalHoldsTheTenServicesInOrder) {
  const std::vector<ExpectedIntegration> expected = {
      {"Gmail", "CONNECTED", "email", {"read", "send"}},
      {"Calendar", "CONNECTED", "event", {"read", "write"}},
      {"Tasks", "CONNECTED", "checklist", {"read", "write"}},
      {"Drive", "CONNECTED", "folder", {"read", "write"}},
      {"Notion", "CONNECTED", "article", {"read", "write"}},
      {"Airtable", "CONNECTED", "table", {"read", "write"}},
      {"Linear", "CONNECTED", "issue", {"read", "write"}},
      {"Spotify", "CONNECTED", "music", {"read"}},
      {"Dropbox", "CONNECTED", "cloud", {"read"}},
      {"Stripe", "PARTIAL", "payment", {"read"}},
  };
  const std::vector<Integration> list = Integration::canonical();
  // An assertion that stops the test, because the loop indexes the list by the expected length and
  // would read past the end of a shorter one.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(list[i].status, expected[i].status);
    EXPECT_EQ(list[i].category, expected[i].category);
    EXPECT_EQ(list[i].permissions, expected[i].permissions);
    // Compared with the first record, not with a fixed time: this holds only if one clock reading
    // serves the whole list.
    EXPECT_EQ(list[i].updated_at, list.front().updated_at);
  }
}

// The list is reserved for exactly its ten records, and every text and
// permission list in it allocated at its exact length.
TEST(Integrations, CanonicalAllocatesTheListAndEveryTextAtItsExactLength) {
  const std::vector<Integration> list = Integration::canonical();
  EXPECT_EQ(list.capacity(), testing::exact_capacity(list));
  for (const Integration& integration : list) {
    // Loops over pointers so that the record's own strings are measured; a list of string values
    // would hold copies with capacities of their own.
    for (const std::string* text : {&integration.name, &integration.status, &integration.category}) {
      EXPECT_EQ(text->capacity(), testing::exact_capacity(*text)) << integration.name << ": " << *text;
    }
    EXPECT_EQ(integration.permissions.capacity(), testing::exact_capacity(integration.permissions)) << integration.name;
  }
}

TEST(Integrations, TwoBuildsHoldEqualTextsInSeparateStorage) {
  std::vector<Integration> first = Integration::canonical();
  const std::vector<Integration> second = Integration::canonical();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // The two builds read the clock separately, so their times may differ. The copy takes over the
    // first build's time, which leaves the texts and permissions to decide the equality.
    Integration aligned = second[i];
    aligned.updated_at = first[i].updated_at;
    EXPECT_EQ(first[i], aligned);
  }
  first[0].permissions[0] = "write";
  first[0].status = "PARTIAL";
  EXPECT_EQ(second[0].permissions[0], "read");
  EXPECT_EQ(second[0].status, "CONNECTED");
  EXPECT_EQ(first[1].status, "CONNECTED");
}

}  // namespace
}  // namespace tarnova::types
