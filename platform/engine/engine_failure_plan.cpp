/*
 * Parses the failure plan, a comma-separated list of "EntryPoint:call:code" items, into a fixed
 * table of at most MAX_FAILURES entries. Each job copies the plan and counts its own calls per
 * entry point with `count_call`, which returns the planned code when a counter reaches a listed
 * call number. Bad items are reported on stderr and skipped without stopping the parse.
 */
#include "platform/engine/engine_failure_plan.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrnmod {

namespace {

// Relies on `ENTRY_POINT_NAMES` being in the same order as the `Entry_Point` enumerators, since
// the index is cast straight to the enum; the match is case-sensitive.
std::optional<Entry_Point> entry_point_named(std::string_view name) {
  for (std::size_t i = 0; i < ENTRY_POINT_NAMES.size(); ++i) {
    if (ENTRY_POINT_NAMES[i] == name) return static_cast<Entry_Point>(i);
  }
  return std::nullopt;
}

// The whole text must be a number: "3x", "" and "+3" are rejected, as is a value that overflows
// `Integer`.
template <typename Integer>
std::optional<Integer> integer_from(std::string_view text) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits off the text before the first separator and moves `text` past it; with no separator the
// whole rest is the field and `text` becomes empty. "BandOut:3:-4" yields "BandOut", then "3",
// leaving "-4".
std::string_view take_field(std::string_view& text, char separator) {
  const std::size_t at = text.find(separator);
  const std::string_view field = text.substr(0, at);
  text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
  return field;
}

void report_malformed(std::string_view item) {
  std::fprintf(stderr, "QRNMOD12: ignoring %s item \"%.*s\" (expected EntryPoint:call:code)\n",
               FAILURE_PLAN_VARIABLE, static_cast<int>(item.size()), item.data());
}

}  // namespace

Engine_Failure_Plan Engine_Failure_Plan::parse(std::string_view text) {
  Engine_Failure_Plan plan;
  while (!text.empty()) {
    const std::string_view item = take_field(text, ',');
    // Empty items, as in "a,,b" or a trailing comma, are skipped silently.
    if (item.empty()) continue;
    std::string_view fields = item;
    const auto entry = entry_point_named(take_field(fields, ':'));
    const auto call = integer_from<std::int64_t>(take_field(fields, ':'));
    // The code is everything left, so an extra field such as "BandOut:3:-4:9" makes it unparsable.
    const auto code = integer_from<std::int32_t>(fields);
    // Call numbers start at 1 and a code of 0 would mean success, so both are refused; once 16
    // items are stored, each further item is reported and ignored.
    if (!entry || !call || *call < 1 || !code || *code == 0 || plan.failure_count_ == MAX_FAILURES) {
      report_malformed(item);
      continue;
    }
    plan.failures_[plan.failure_count_] = {*entry, *call, *code};
    ++plan.failure_count_;
  }
  return plan;
}

Engine_Failure_Plan Engine_Failure_Plan::from_environment() {
  const char* text = std::getenv(FAILURE_PLAN_VARIABLE);
  // An unset variable gives an empty plan, so no call ever fails by plan.
  return parse(text == nullptr ? std::string_view{} : std::string_view{text});
}

std::optional<std::int32_t> Engine_Failure_Plan::count_call(Entry_Point entry) {
  // Pre-increment makes the first call number 1; the counter grows on every call, whether or not a
  // failure is found.
  const std::int64_t call = ++calls_[static_cast<std::size_t>(entry)];
  for (std::size_t i = 0; i < failure_count_; ++i) {
    const Planned_Failure& failure = failures_[i];
    // Items are searched in the order given, so when two match the same call, the earlier one's
    // code wins.
    if (failure.entry == entry && failure.call == call) return failure.code;
  }
  return std::nullopt;
}

}  // namespace qrnmod
