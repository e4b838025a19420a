#pragma once

// The two generated documents the parse and bridge benchmarks run on, each
// of about 20 MB, the same bytes on every run:
//
// - record-like: many small elements with attributes, short texts, a
//   comment per record and an internal-subset entity referenced in every
//   record;
// - prose-like: long mixed content, CDATA sections, character references.
//
// Thread contract: each call builds its own string; safe from any thread.

#include <string>

namespace bench_support {

std::string makeRecordDocument();
std::string makeProseDocument();

}  // namespace bench_support
