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
// lists outright, sharing none with other records. Copying it allocates; like a
// standard container, it may be read from several threads at once.
struct Agent {
  std::string id;          // lower-case handle, distinct per entry; the e-mail's local part
  std::string name;        // display name, from which `initials` is derived
  std::string role;        // job title
  std::string department;  // the department the entry belongs to; several entries share one
  std::string email;       // id + "@" + kMailDomain
  std::string initials;    // derive_initials(name)
  std::string kind;        // "human" or "ai", free text
  // Areas of work, in order; empty for every software agent.
  std::vector<std::string> capabilities;
  // Keywords for what the member may use, in order; empty for every software
  // agent.
  std::vector<std::string> access;
  // When the member works: "continuous" for every built-in entry.
  std::vector<std::string> schedule;
  // A further list of texts, for what the platform adds later; empty in every
  // built-in entry.
  std::vector<std::string> extras;
  double score = 0.0;  // a rating from 0 to 1: 1.0 for the founder
  // How many tasks the member has taken on since the roster was built: 0 when
  // it is built.
  std::uint64_t counter = 0;
  UtcTimestamp created_at;  // when the roster was built, the same in every entry
  // The member's state as a code, for the platform to set: 0 (ready) when the
  // roster is built.
  std::uint8_t status_code = 0;

  // Returns a freshly built roster of nineteen entries: the founder
  // ("haldenroe") first, then the eighteen software agents in their fixed
  // order. Reads the clock once, so every entry has the same `created_at`; two
  // rosters differ in `created_at` alone. May run beside other calls on other
  // threads. Throws what the host's operator new throws; ends the process as
  // UtcTimestamp::now() does when the clock cannot be read or holds no date.
  static std::vector<Agent> canonical_roster();

  friend bool operator==(const Agent&, const Agent&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_AGENT_H_
