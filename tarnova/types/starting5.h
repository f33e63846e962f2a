#ifndef TARNOVA_TYPES_STARTING5_H_
#define TARNOVA_TYPES_STARTING5_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnova::types {

// One member of the founding team of co-founder personas. A plain record that
// owns its texts; copying it allocates, and like a standard container it may be
// read from several threads at once. Each optional figure is absent unless the member's role has
// it; absent is distinct from the empty text and from 0.
struct Starting5 {
  std::string name;                             // display name ("Calder": a first name may stand alone)
  std::string role;                             // job title
  std::string focus;                            // area of responsibility
  std::string current_project;                  // the project or line of work the member is on now
  std::optional<std::string> sales_figure;      // the Sales Lead's figure, text such as ".4M", never parsed
  std::optional<std::string> marketing_figure;  // the Marketing Lead's figure, text such as "12K", never parsed
  std::optional<std::uint32_t> pattern_figure;  // the Pattern Architect's figure, a whole number (24)
  double score = 0.0;                           // a rating from 0 to 1, as in the member's roster entry
  std::uint64_t level = 0;                      // seniority: 2 for the Chief of Staff, 1 for the others

  // Returns a freshly built team of four members (not five, whatever the
  // report's label says): "Liora Venn", "Calder", "Tovah Linn", "Marlo", in this
  // order. Reads no clock; two calls return equal, independent lists, and may
  // run at once on several threads. Throws what the host's operator new throws;
  // never ends the process.
  static std::vector<Starting5> canonical();

  friend bool operator==(const Starting5&, const Starting5&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_STARTING5_H_
