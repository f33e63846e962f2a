#ifndef TARNOVA_TYPES_INTEGRATION_H_
#define TARNOVA_TYPES_INTEGRATION_H_

#include <string>
#include <vector>

#include "tarnova/types/utc_timestamp.h"

namespace tarnova::types {

// One outside service the platform is linked to. A plain record; every field is
// present and the record owns all of its texts, sharing none with other records.
// Copying it allocates; like a standard container, it may be read from several
// threads at once.
struct Integration {
  std::string name;                      // display name, unique in the built-in list
  std::string status;                    // upper-case free text: "CONNECTED" or "PARTIAL" in the built-in list
  std::string category;                  // one lower-case word
  std::vector<std::string> permissions;  // "read" first; never empty in the built-in list
  UtcTimestamp updated_at;               // when the entry was last set: when the list was built

  // Returns a freshly built list of the ten built-in services, "Gmail" first
  // and "Stripe" last. Reads the clock once, so every record has the same
  // `updated_at`. May run beside other calls on other threads. Throws what the
  // host's operator new throws; ends the process as UtcTimestamp::now() does
  // when the clock cannot be read or holds no date.
  static std::vector<Integration> canonical();

  friend bool operator==(const Integration&, const Integration&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_INTEGRATION_H_
