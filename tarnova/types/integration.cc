/*
 * Turns a constant table of text views into records that own their strings. The build reads the
 * clock first, then copies the rows in table order, so moving a row changes the order callers see.
 */
#include "tarnova/types/integration.h"

#include <array>
#include <string_view>

#include "tarnova/core/internal/text_list.h"

namespace tarnova::types {
namespace {

// Unused permission slots are empty.
struct IntegrationRow {
  std::string_view name;
  std::string_view status;
  std::string_view category;
  // Two slots are the limit: a row with a third permission does not compile until this size grows.
  // A row such as {"read"} leaves the second view empty.
  std::array<std::string_view, 2> permissions;
};

constexpr IntegrationRow kIntegrations[] = {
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

}  // namespace

std::vector<Integration> Integration::canonical() {
  const UtcTimestamp built_at = UtcTimestamp::now();

  std::vector<Integration> integrations;
  // Reserved at the full row count, so no push_back reallocates or leaves spare capacity.
  integrations.reserve(std::size(kIntegrations));
  for (const IntegrationRow& row : kIntegrations) {
    integrations.push_back(Integration{
        .name = std::string(row.name),
        .status = std::string(row.status),
        .category = std::string(row.category),
        .permissions = core::internal::copy_texts(row.permissions),
        .updated_at = built_at,
    });
  }
  return integrations;
}

}  // namespace tarnova::types
