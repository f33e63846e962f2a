#ifndef TARNOVA_TYPES_AGENT_H_
#define TARNOVA_TYPES_AGENT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tarnova/types/utc_timestamp.h"

namespace tarnova::types {

// The organisation's mail domain: every roster e-mail address is the entry's
// `id`, an at sign, then this domain.
inline constexpr std::string_view kMailDomain = "tarnova.dev";

// One entry of the agent roster: the human founder or one software agent. A
// plain record; every field is present and the record owns all of its texts and
// lists outright, sharing none with other records.
struct Agent {
  std::string id;    // lower-case handle, distinct per entry; the e-mail's local part
  std::string name;  // display name
  std::string role;  // job title
  std::string department;
  std::string email;     // id + "@" + kMailDomain
  std::string initials;  // derive_initials(name)
  std::string kind;      // "human" or "ai", free text
  std::vector<std::string> capabilities;
  std::vector<std::string> access;
  std::vector<std::string> schedule;
  std::vector<std::string> extras;
  double score = 0.0;  // 0 to 1
  std::uint64_t counter = 0;
  UtcTimestamp created_at;
  std::uint8_t status_code = 0;

  // Returns a freshly built roster of nineteen entries: the founder
  // ("haldenroe") first, then the eighteen software agents in their fixed
  // order. Reads the clock once, so every entry has the same `created_at`; two
  // rosters differ in `created_at` alone. Ends the process as
  // UtcTimestamp::now() does when the clock reads before the Unix epoch.
  static std::vector<Agent> canonical_roster();

  friend bool operator==(const Agent&, const Agent&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_AGENT_H_
