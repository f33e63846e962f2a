/*
 * Builds the roster from constant tables: the founder's entry from fixed texts, then one entry for
 * each seed row in table order. The seed rows hold only what differs between agents; the e-mail
 * address and initials are worked out from the row's id and name, and the other fields get the
 * same value in every agent. The tables are views of string literals, and each entry gets strings
 * of its own.
 */
#include "tarnova/types/agent.h"

#include <array>

#include "tarnova/core/internal/text_list.h"
#include "tarnova/types/initials.h"

namespace tarnova::types {
namespace {

// A software agent's seed row, read in place.
struct AgentSeed {
  std::string_view id;
  std::string_view name;
  std::string_view role;
  std::string_view department;
  double score;
};

// Row order is roster order. A change of id also changes the e-mail address, and a change of name
// can change the initials.
constexpr AgentSeed kAgentSeeds[] = {
    {"liora", "Liora Venn", "Chief of Staff", "Executive", 0.97},
    {"keel", "Keel", "COO", "Operations", 0.94},
    {"marlo", "Marlo", "Founders Assistant", "Executive", 0.95},
    {"thrum", "Thrum", "People Ops", "Operations", 0.96},
    {"warden", "Warden", "System Monitor", "Operations", 0.99},
    {"senna", "Senna Varrow", "Engineering Lead", "Engineering", 0.91},
    {"pike", "Pike", "Backend Engineer", "Engineering", 0.88},
    {"tally", "Tally", "Data Analyst", "Engineering", 0.87},
    {"corra", "Corra Vint", "Security Engineer", "Engineering", 0.92},
    {"bram", "Bram", "DevOps Engineer", "Engineering", 0.89},
    {"tovah", "Tovah Linn", "Marketing Lead", "Marketing", 0.85},
    {"idra", "Idra Sola", "Grant Strategist", "Grants", 0.9},
    {"quen", "Quen", "Legal & Compliance", "Legal", 0.92},
    {"calder", "Calder Wynn", "Sales Lead", "Sales", 0.93},
    {"sowlark", "Sowlark Field Agent", "Field Operations", "Operations", 0.9},
    {"vesk", "VESK", "Regulatory Intelligence", "Strategy", 0.88},
    {"krevo", "Krevo Agent", "Gaming Operations", "Operations", 0.87},
    {"mossfinch", "Mossfinch Agent", "Retail Operations", "Sales", 0.85},
};

// The founder's entry is given whole; its address and initials are fixed texts.
constexpr std::string_view kFounderId = "haldenroe";
constexpr std::string_view kFounderEmail = "haldenroe@tarnova.dev";
// The id is 9 characters long, so index 9 must hold the at sign and the text from index 10 must be
// the domain. A change to the id, the address or kMailDomain alone stops the build.
static_assert(kFounderEmail.starts_with(kFounderId) && kFounderEmail[kFounderId.size()] == '@' &&
                  kFounderEmail.substr(kFounderId.size() + 1) == kMailDomain,
              "the founder's address must follow the roster's address rule");
constexpr std::array<std::string_view, 3> kFounderCapabilities = {"strategy", "vision", "execution"};
constexpr std::array<std::string_view, 3> kFounderAccess = {"zo", "terminal", "all"};
constexpr std::array<std::string_view, 1> kSchedule = {"continuous"};

// Made at its final length in one allocation: reserve() may round up.
std::string email_address(std::string_view id) {
  // Filling with at signs puts the separator in place before the copies. For "keel" the length is
  // 4 + 1 + 11 = 16: the id goes to 0-3, the domain to 5-15, and index 4 keeps its '@'.
  std::string email(id.size() + 1 + kMailDomain.size(), '@');
  id.copy(email.data(), id.size());
  kMailDomain.copy(email.data() + id.size() + 1, kMailDomain.size());
  return email;
}

}  // namespace

std::vector<Agent> Agent::canonical_roster() {
  // Read once, before any entry is made; a reading per entry could give them different times.
  const UtcTimestamp built_at = UtcTimestamp::now();

  std::vector<Agent> roster;
  // Room for the founder and all seed rows, so no push_back below reallocates or leaves growth
  // slack.
  roster.reserve(1 + std::size(kAgentSeeds));
  roster.push_back(Agent{
      .id = std::string(kFounderId),
      .name = "Halden Roe",
      .role = "Founder & CEO",
      .department = "Executive",
      .email = std::string(kFounderEmail),
      .initials = "HR",
      .kind = "human",
      .capabilities = core::internal::copy_texts(kFounderCapabilities),
      .access = core::internal::copy_texts(kFounderAccess),
      .schedule = core::internal::copy_texts(kSchedule),
      .extras = {},
      .score = 1.0,
      .counter = 0,
      .created_at = built_at,
      .status_code = 0,
  });
  // The founder is already at index 0, so seed row i lands at roster index i + 1.
  for (const AgentSeed& seed : kAgentSeeds) {
    roster.push_back(Agent{
        .id = std::string(seed.id),
        .name = std::string(seed.name),
        .role = std::string(seed.role),
        .department = std::string(seed.department),
        .email = email_address(seed.id),
        .initials = derive_initials(seed.name),
        .kind = "ai",
        .capabilities = {},
        .access = {},
        .schedule = core::internal::copy_texts(kSchedule),
        .extras = {},
        .score = seed.score,
        .counter = 0,
        .created_at = built_at,
        .status_code = 0,
    });
  }
  return roster;
}

}  // namespace tarnova::types
